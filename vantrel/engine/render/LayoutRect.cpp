/*
 * Resolves a UI rectangle from its anchors, pivot and size delta; RectInParent and ParentSize call
 * each other up the hierarchy until a parent has no LayoutRect, and the screen's size ends the
 * chain.
 */
#include "vantrel/engine/render/LayoutRect.h"

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"

namespace Vantrel::Engine {

glm::vec2 LayoutRect::ParentSize() const {
    if (const Transform* parent = GetTransform().Parent()) {
        if (const auto* layout = parent->GetSceneObject().GetComponent<LayoutRect>()) {
            const Rect r = layout->RectInParent();
            return {r.width, r.height};
        }
    }
    const Screen& screen = GetSceneObject().GetRuntime().GetScreen();
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

Rect LayoutRect::RectInParent() const {
    const glm::vec2 parent = ParentSize();
    const glm::vec2 low = anchorMin * parent;
    const glm::vec2 high = anchorMax * parent;
    const glm::vec2 size = (high - low) + sizeDelta;
    const glm::vec2 pivotAt = low + (high - low) * pivot + anchoredPosition;
    // With the default fields in an 800x600 parent, the pivot falls at (400, 300) and the 100x100
    // rectangle's corner at (350, 250).
    const glm::vec2 corner = pivotAt - size * pivot;
    return Rect{corner.x, corner.y, size.x, size.y};
}

}  // namespace Vantrel::Engine
