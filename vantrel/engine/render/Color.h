#pragma once
/// @struct Vantrel::Engine::Color
/// Color: red, green, blue and alpha as floats, each nominally 0 to 1.

#include <iosfwd>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel::Engine {

struct Color {
    float r = 0;  ///< red
    float g = 0;  ///< green
    float b = 0;  ///< blue
    float a = 0;  ///< alpha (1: opaque)

    /// Exact comparison of all four components.
    friend bool operator==(const Color&, const Color&) = default;

    VANTREL_RECORD(Color, r, g, b, a);
};

std::ostream& operator<<(std::ostream& out, const Color& color);

}  // namespace Vantrel::Engine
