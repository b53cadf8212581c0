#include "core/CallbackObject.h"

#include "engine/TypeName.h"

namespace Vantrel {

std::string CallbackObject::ToString() const {
    return Engine::FullTypeName(typeid(*this));
}

}  // namespace Vantrel
