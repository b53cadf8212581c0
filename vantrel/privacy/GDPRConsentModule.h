#pragma once
/// @class Vantrel::GDPRConsentModule
/// GDPRConsentModule: a source of consent for the consent manager. It tells whether the user
/// is in the European Economic Area and shows the consent dialog. The consent manager calls
/// every member on the main thread; the answers must come on the main thread too (a module
/// over an SDK hands them over from the SDK's or the UI thread).

#include <functional>

#include "vantrel/core/EEAStatus.h"
#include "vantrel/core/PrivacyStatus.h"

namespace Vantrel {

class GDPRConsentModule {
public:
    virtual ~GDPRConsentModule() = default;

    /// Prepares the module (the mediation consent module starts the mediation SDK).
    virtual void Initialize() = 0;
    /// Calls callback with the EEA status, possibly later, on the main thread.
    virtual void GetEEAStatus(std::function<void(EEAStatus)> callback) = 0;
    /// Shows the consent dialog and calls onComplete with the answer, on the main thread.
    virtual void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) = 0;
};

}  // namespace Vantrel
