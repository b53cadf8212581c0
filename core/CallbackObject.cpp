/*
 * Tells ManagersBehaviour when a receiver is destroyed, and names an object by its typeid.
 */
#include "core/CallbackObject.h"

#include "core/ManagersBehaviour.h"
#include "engine/TypeName.h"

namespace Vantrel {

CallbackObject::~CallbackObject() {
    ManagersBehaviour::receiverDestroyed(this);
}

std::string CallbackObject::ToString() const {
    return Engine::FullTypeName(typeid(*this));
}

}  // namespace Vantrel
