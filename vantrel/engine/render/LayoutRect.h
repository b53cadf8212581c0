#pragma once
/// @class Vantrel::Engine::LayoutRect
/// LayoutRect: the rectangle of a UI element, placed inside its parent's rectangle (the
/// parent LayoutRect's, or the whole screen for a top-level element) by two normalised
/// anchors: 0 is the parent's left or bottom edge, 1 its right or top edge. The anchored
/// position is the pivot's offset from the anchors' reference point; the size delta is what
/// the rectangle measures beyond the span of its anchors (its plain size when they meet).

#include <glm/glm.hpp>

#include "vantrel/engine/render/Rect.h"
#include "vantrel/engine/scene/Component.h"

namespace Vantrel::Engine {

class LayoutRect final : public Component {
public:
    LayoutRect() = default;

    /// The lower-left anchor, normalised within the parent.
    const glm::vec2& AnchorMin() const { return anchorMin; }
    /// Sets the lower-left anchor.
    void SetAnchorMin(const glm::vec2& value) { anchorMin = value; }
    /// The upper-right anchor, normalised within the parent.
    const glm::vec2& AnchorMax() const { return anchorMax; }
    /// Sets the upper-right anchor.
    void SetAnchorMax(const glm::vec2& value) { anchorMax = value; }
    /// The pivot's offset from the anchors' reference point.
    const glm::vec2& AnchoredPosition() const { return anchoredPosition; }
    /// Sets the anchored position.
    void SetAnchoredPosition(const glm::vec2& value) { anchoredPosition = value; }
    /// What the rectangle measures beyond the span of its anchors.
    const glm::vec2& SizeDelta() const { return sizeDelta; }
    /// Sets the size delta.
    void SetSizeDelta(const glm::vec2& value) { sizeDelta = value; }
    /// The point the rectangle is placed and sized around, normalised within itself.
    const glm::vec2& Pivot() const { return pivot; }
    /// Sets the pivot.
    void SetPivot(const glm::vec2& value) { pivot = value; }

    /// The size of the rectangle it is placed in.
    glm::vec2 ParentSize() const;
    /// Its own rectangle in the parent's, measured from the parent's lower-left corner.
    Rect RectInParent() const;

private:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};
};

}  // namespace Vantrel::Engine
