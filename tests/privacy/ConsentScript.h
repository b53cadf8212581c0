#pragma once
// Test support for everything that waits for consent: an AppConfig asset with the privacy
// settings a test needs, and ScriptedConsentModule, a consent module whose EEA status and
// dialog answer the test gives when it wants (or up front).

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/privacy/GDPRConsentModule.h"
#include "vantrel/privacy/GDPRConsentModuleRegistry.h"

namespace Vantrel::Testing {

// The configured class name the scripted module is registered under.
inline constexpr const char* kScriptedConsentModule = "Tests.ScriptedConsentModule";

// Writes <assetRoot>/AppConfig.json with these privacy settings (everything else default).
inline void WriteAppConfig(const std::filesystem::path& assetRoot, bool gdprEnabled,
                           const std::string& moduleClass = kScriptedConsentModule) {
    std::filesystem::create_directories(assetRoot);
    std::ofstream(assetRoot / "AppConfig.json")
        << R"({"PrivacySetting":{"GDPREnabled":)" << (gdprEnabled ? "true" : "false")
        << R"(,"GDPRConsentModuleClass":")" << moduleClass << R"("}})";
}

// What the scripted module is asked and how it answers. Process-wide, like the module.
struct ConsentScript {
    std::mutex mutex;
    std::vector<std::string> calls;             // "Initialize", "GetEEAStatus", "ShowConsentDialog"
    std::optional<EEAStatus> eeaAnswer;         // answered at once when set
    std::optional<PrivacyStatus> dialogAnswer;  // answered at once when set
    std::function<void(EEAStatus)> heldEEA;
    std::function<void(PrivacyStatus)> heldDialog;

    static ConsentScript& Get() {
        static auto* s = new ConsentScript();
        return *s;
    }

    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    bool EEAAsked() {
        std::lock_guard lock(mutex);
        return static_cast<bool>(heldEEA);
    }
    bool DialogShowing() {
        std::lock_guard lock(mutex);
        return static_cast<bool>(heldDialog);
    }
    // Answers the held EEA question (the SDK has finished starting).
    void AnswerEEA(EEAStatus status) {
        std::function<void(EEAStatus)> callback;
        {
            std::lock_guard lock(mutex);
            callback = std::exchange(heldEEA, nullptr);
        }
        if (callback)
            callback(status);
    }
    // The user closes the held dialog with this answer.
    void AnswerDialog(PrivacyStatus status) {
        std::function<void(PrivacyStatus)> callback;
        {
            std::lock_guard lock(mutex);
            callback = std::exchange(heldDialog, nullptr);
        }
        if (callback)
            callback(status);
    }
};

class ScriptedConsentModule final : public GDPRConsentModule {
public:
    static void Register() {
        if (!GDPRConsentModuleRegistry::IsRegistered(kScriptedConsentModule))
            GDPRConsentModuleRegistry::Register<ScriptedConsentModule>(kScriptedConsentModule);
    }

    void Initialize() override { note("Initialize"); }

    void GetEEAStatus(std::function<void(EEAStatus)> callback) override {
        ConsentScript& s = ConsentScript::Get();
        std::optional<EEAStatus> now;
        {
            std::lock_guard lock(s.mutex);
            s.calls.push_back("GetEEAStatus");
            now = s.eeaAnswer;
            if (!now)
                s.heldEEA = std::move(callback);
        }
        if (now)
            callback(*now);
    }

    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override {
        ConsentScript& s = ConsentScript::Get();
        std::optional<PrivacyStatus> now;
        {
            std::lock_guard lock(s.mutex);
            s.calls.push_back("ShowConsentDialog");
            now = s.dialogAnswer;
            if (!now)
                s.heldDialog = std::move(onComplete);
        }
        if (now)
            onComplete(*now);
    }

private:
    static void note(const char* call) {
        ConsentScript& s = ConsentScript::Get();
        std::lock_guard lock(s.mutex);
        s.calls.push_back(call);
    }
};

// The decision as a callback registered now sees it: true or false when it is made,
// nothing while undecided (the callback then stays queued and later writes to a cell of
// its own).
inline std::optional<bool> DecisionNow() {
    auto seen = std::make_shared<std::optional<bool>>();
    GDPRConsentManager::RegisterConsentedCallback([seen](bool status) { *seen = status; });
    return *seen;
}

}  // namespace Vantrel::Testing
