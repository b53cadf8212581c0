#pragma once
/// @file
/// SpriteExtensions: one-component changes to the size at which a sprite-drawing component
/// draws a sliced or tiled sprite. Setters return the component, so calls chain; the two
/// adders, unlike the other families' adders, return nothing.
///
///   SetSizeX SetSizeY, SetSize(x, y); SizeX SizeY, Size; AddSizeX AddSizeY

#include <glm/glm.hpp>

#include "vantrel/engine/render/SpriteDrawer.h"
#include "vantrel/presentation/ExtensionFamily.h"

namespace Vantrel::ExtensionProperties {

struct SpriteSize {
    using Object = Engine::SpriteDrawer;
    using Vector = glm::vec2;
    static Vector Get(const Object& s) { return s.Size(); }
    static void Set(Object& s, const Vector& v) { s.SetSize(v); }
};

}  // namespace Vantrel::ExtensionProperties

namespace Vantrel::SpriteExtensions {

VANTREL_EXT_SET_GET_2D(Size, ::Vantrel::ExtensionProperties::SpriteSize)

/// Replaces both components of the size; returns the sprite.
inline Engine::SpriteDrawer& SetSize(Engine::SpriteDrawer& sprite, float x, float y) {
    return ExtensionFamily::Replace<ExtensionProperties::SpriteSize, 0, 1>(sprite, x, y);
}
/// The sprite's size.
inline glm::vec2 Size(const Engine::SpriteDrawer& sprite) {
    return sprite.Size();
}
/// Adds to the width.
inline void AddSizeX(Engine::SpriteDrawer& sprite, float x) {
    ExtensionFamily::Add<ExtensionProperties::SpriteSize, 0>(sprite, x);
}
/// Adds to the height.
inline void AddSizeY(Engine::SpriteDrawer& sprite, float y) {
    ExtensionFamily::Add<ExtensionProperties::SpriteSize, 1>(sprite, y);
}

}  // namespace Vantrel::SpriteExtensions
