#pragma once
/// @class Vantrel::ManagerModule
/// ManagerModule: one back end of a manager; set up once through OnInitialize.

#include "vantrel/core/CallbackObject.h"

namespace Vantrel {

class ManagerModule : public CallbackObject {
public:
    virtual void OnInitialize() = 0;
};

}  // namespace Vantrel
