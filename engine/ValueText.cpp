// Text forms of the engine's small value types, for logs and test failures.

#include <ostream>

#include "engine/Color.h"
#include "engine/Rect.h"

namespace Vantrel::Engine {

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "(x:" << rect.x << ", y:" << rect.y << ", width:" << rect.width
               << ", height:" << rect.height << ")";
}

std::ostream& operator<<(std::ostream& out, const Color& color) {
    return out << "RGBA(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a
               << ")";
}

}  // namespace Vantrel::Engine
