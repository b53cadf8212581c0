#pragma once
/// @class Vantrel::GDPRPrivacyModule
/// GDPRPrivacyModule: how a module learns the consent decision. status true: the user's
/// data may be used (consent given, or not needed); false: it may not.

namespace Vantrel {

class GDPRPrivacyModule {
public:
    virtual ~GDPRPrivacyModule() = default;
    /// Called once per launch with the consent decision, on the main thread (or at once on the
    /// registering thread when the decision was already made).
    virtual void SetPrivacyStatus(bool status) = 0;
};

}  // namespace Vantrel
