/*
 * Validates the screen size and safe area before storing them, and derives the safe area from the
 * size while none is set.
 */
#include "vantrel/engine/render/Screen.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Vantrel::Engine {

void Screen::SetSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        throw std::invalid_argument("screen size must be positive, got " +
                                    std::to_string(widthPixels) + " x " +
                                    std::to_string(heightPixels));
    }
    width = widthPixels;
    height = heightPixels;
}

Rect Screen::SafeArea() const {
    // A set area stays as it is through later SetSize calls; the fallback is built per call and so
    // follows them.
    if (safeAreaSet)
        return safeArea;
    return Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(const Rect& area) {
    for (float v : {area.x, area.y, area.width, area.height}) {
        // NaN needs the isfinite test because NaN < 0 is false. Zero is accepted.
        if (!std::isfinite(v) || v < 0) {
            throw std::invalid_argument(
                "safe area components must be finite and not negative, got " +
                std::to_string(area.x) + ", " + std::to_string(area.y) + ", " +
                std::to_string(area.width) + ", " + std::to_string(area.height));
        }
    }
    safeArea = area;
    safeAreaSet = true;
}

}  // namespace Vantrel::Engine
