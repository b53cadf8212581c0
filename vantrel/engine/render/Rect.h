#pragma once
/// @struct Vantrel::Engine::Rect
/// Rect: an axis-aligned rectangle of floats, given by its lower-left corner and its size, in
/// pixels or UI units with y growing upwards.

#include <iosfwd>

namespace Vantrel::Engine {

struct Rect {
    float x = 0;       ///< left edge
    float y = 0;       ///< bottom edge
    float width = 0;   ///< extent along x
    float height = 0;  ///< extent along y

    /// The right edge.
    float XMax() const { return x + width; }
    /// The top edge.
    float YMax() const { return y + height; }

    /// Exact comparison of all four components.
    friend bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

}  // namespace Vantrel::Engine
