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
    explicit SpriteDrawer(const glm::vec2& drawSize) : size(drawSize) {}

    const glm::vec2& Size() const { return size; }
    void SetSize(const glm::vec2& value) { size = value; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

private:
    glm::vec2 size{1.0f};
    bool enabled = true;
};

}  // namespace Vantrel::Engine
