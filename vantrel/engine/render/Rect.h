#pragma once
/// @struct Vantrel::Engine::Rect
/// Rect: an axis-aligned rectangle of floats, given by its lower-left corner and its size, in
/// pixels or UI units with y growing upwards.

#include <iosfwd>

namespace Vantrel::Engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }

    /// Exact comparison of all four components.
    friend bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

}  // namespace Vantrel::Engine
