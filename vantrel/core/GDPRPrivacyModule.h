#pragma once
/// @class Vantrel::GDPRPrivacyModule
/// GDPRPrivacyModule: how a module learns the consent decision. status true: the user's
/// data may be used (consent given, or not needed); false: it may not.

namespace Vantrel {

class GDPRPrivacyModule {
public:
    virtual ~GDPRPrivacyModule() = default;
    virtual void SetPrivacyStatus(bool status) = 0;
};

}  // namespace Vantrel
