#pragma once
/// @file
/// LayoutRectExtensions: one-component changes to a UI layout rectangle's anchored position
/// and size delta (its size beyond the span of its anchors). Setters and adders return the
/// rectangle, so calls chain.
///
///   anchored position  SetAnchoredX SetAnchoredY, SetAnchoredPosition(x, y);
///                      AnchoredX AnchoredY, AnchoredPosition;
///                      AddAnchoredX AddAnchoredY, AddAnchoredPosition(x, y)
///   size delta         SetSizeX SetSizeY; SizeX SizeY; AddSizeX AddSizeY, AddSize(x, y)

#include <glm/glm.hpp>

#include "vantrel/engine/render/LayoutRect.h"
#include "vantrel/presentation/ExtensionFamily.h"

namespace Vantrel::ExtensionProperties {

struct LayoutRectAnchoredPosition {
    using Object = Engine::LayoutRect;
    using Vector = glm::vec2;
    static Vector Get(const Object& r) { return r.AnchoredPosition(); }
    static void Set(Object& r, const Vector& v) { r.SetAnchoredPosition(v); }
};

struct LayoutRectSizeDelta {
    using Object = Engine::LayoutRect;
    using Vector = glm::vec2;
    static Vector Get(const Object& r) { return r.SizeDelta(); }
    static void Set(Object& r, const Vector& v) { r.SetSizeDelta(v); }
};

}  // namespace Vantrel::ExtensionProperties

namespace Vantrel::LayoutRectExtensions {

VANTREL_EXT_AXIS_FAMILY_2D(Anchored, ::Vantrel::ExtensionProperties::LayoutRectAnchoredPosition)
VANTREL_EXT_AXIS_FAMILY_2D(Size, ::Vantrel::ExtensionProperties::LayoutRectSizeDelta)

/// Replaces both components of the anchored position; returns the rect.
inline Engine::LayoutRect& SetAnchoredPosition(Engine::LayoutRect& rect, float x, float y) {
    return ExtensionFamily::Replace<ExtensionProperties::LayoutRectAnchoredPosition, 0, 1>(rect, x,
                                                                                           y);
}
/// The anchored position.
inline glm::vec2 AnchoredPosition(const Engine::LayoutRect& rect) {
    return rect.AnchoredPosition();
}
VANTREL_EXT_ADDER2(AddAnchoredPosition, ::Vantrel::ExtensionProperties::LayoutRectAnchoredPosition)
VANTREL_EXT_ADDER2(AddSize, ::Vantrel::ExtensionProperties::LayoutRectSizeDelta)

}  // namespace Vantrel::LayoutRectExtensions
