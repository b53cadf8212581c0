/*
 * Unregisters a receiver on destruction and names it by its runtime class.
 */
#include "vantrel/core/CallbackObject.h"

#include "vantrel/core/ManagersBehaviour.h"
#include "vantrel/engine/base/TypeName.h"

namespace Vantrel {

CallbackObject::~CallbackObject() {
    // The derived part is already gone here, so OnPause() could no longer be dispatched to it.
    ManagersBehaviour::receiverDestroyed(this);
}

std::string CallbackObject::ToString() const {
    return Engine::FullTypeName(typeid(*this));
}

}  // namespace Vantrel
