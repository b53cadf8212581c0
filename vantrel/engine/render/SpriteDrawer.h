#pragma once
/// @class Vantrel::Engine::SpriteDrawer
/// SpriteDrawer: the component that draws a sprite on its scene object. Its size is the width
/// and height, in local units, at which a sliced or tiled sprite is drawn.

#include <glm/glm.hpp>

#include "vantrel/engine/scene/Component.h"

namespace Vantrel::Engine {

class SpriteDrawer final : public Component {
public:
    SpriteDrawer() = default;
    /// A sprite drawn at `drawSize`.
    explicit SpriteDrawer(const glm::vec2& drawSize) : size(drawSize) {}

    /// The size it is drawn at.
    const glm::vec2& Size() const { return size; }
    /// Sets the size it is drawn at.
    void SetSize(const glm::vec2& value) { size = value; }

    /// Whether it draws (true at first).
    bool Enabled() const { return enabled; }
    /// Switches drawing on or off.
    void SetEnabled(bool value) { enabled = value; }

private:
    glm::vec2 size{1.0f};
    bool enabled = true;
};

}  // namespace Vantrel::Engine
