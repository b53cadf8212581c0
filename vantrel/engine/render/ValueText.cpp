// Text forms of the engine's small value types, for logs and test failures.

#include <ostream>

#include "vantrel/engine/render/Color.h"
#include "vantrel/engine/render/Rect.h"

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
