#pragma once
/// @class Vantrel::ManagerModule
/// ManagerModule: one back end of a manager; set up once through OnInitialize.

#include "vantrel/core/CallbackObject.h"

namespace Vantrel {

class ManagerModule : public CallbackObject {
public:
    /// The module's one-time set-up, run by the module cache on the main thread when the first
    /// manager that uses it initialises.
    virtual void OnInitialize() = 0;
};

}  // namespace Vantrel
