/*
 * Drives the consent manager through whole start-ups and checks what it decides, saves, asks its
 * module and logs. A test writes an AppConfig asset, registers a consent module under the
 * configured name and calls Initialize; the scripted module then holds its callbacks until the
 * test plays the SDK or the user. The decision is observed through registered callbacks and
 * DecisionNow, the saved answer through the runtime's settings store. Configuration and
 * registration have to come before Initialize, which acts on them once. The script, the registry
 * and the manager are process-wide, so what a test leaves in them outlives its local objects.
 */
#include "vantrel/privacy/GDPRConsentManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "tests/privacy/ConsentScript.h"
#include "vantrel/core/ServiceFailures.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/privacy/GDPRConsentModuleRegistry.h"

namespace Vantrel {
namespace {

using Testing::ConsentScript;
using Testing::DecisionNow;

// When a flow reaches its decision.
enum class Moment { StartUp, WhenSdkReports, WhenDialogCloses };

// One start-up from configuration to decision. The optional inputs have to match `when`: `eea` is
// set for the flows that wait for the SDK, and `dialog` also for those that wait for the user,
// because the test dereferences them without checking.
struct ConsentFlow {
    const char* name;
    bool gdprEnabled;
    // When false the configuration still names the scripted module, but the name is not in the
    // registry, so the manager has to go on without a module.
    bool moduleRegistered;
    std::optional<std::int32_t> savedBefore;  // the value an earlier launch saved
    std::optional<EEAStatus> eea;             // what the SDK reports, when asked
    std::optional<PrivacyStatus> dialog;      // the user's answer, when asked
    bool decision;
    Moment when;
    std::optional<std::int32_t> savedAfter;  // none: the key is absent
    // The exact calls in order, so an extra question to the SDK or the user fails the flow just as
    // a missing one does.
    std::vector<std::string> moduleCalls;
};

// GoogleTest prints a parameter through this operator, so a failure shows the flow's name instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ConsentFlow& f) {
    return out << f.name;
}

class ConsentFlowTest : public Testing::RuntimeFixture,
                        public ::testing::WithParamInterface<ConsentFlow> {};

// Plays one flow: seeds configuration, registry and store, starts the manager, gives the answers
// the flow holds, then compares the decision, the module's calls and the store. Between the steps
// it checks that nothing has been decided too early.
TEST_P(ConsentFlowTest, DecidesSavesAndAsksAsTheFlowSays) {
    const ConsentFlow& flow = GetParam();
    Testing::WriteAppConfig(Rt().Options().assetRoot, flow.gdprEnabled);
    if (flow.moduleRegistered)
        Testing::ScriptedConsentModule::Register();
    // Stands for an earlier launch. Save matters as well as SetInt: a seed that was only set would
    // still be pending at the PendingChanges check below, in flows where the manager itself saves
    // nothing.
    if (flow.savedBefore) {
        Rt().Store().SetInt(GDPRConsentManager::PREF_KEY, *flow.savedBefore);
        Rt().Store().Save();
    }
    // Looked up after the seeding and before Initialize, so a later difference can only come from
    // the manager. A flow with a seeded value already has its file here.
    const std::filesystem::path storeFile = data.Path() / Engine::SettingsStore::kFileName;
    const bool storeExisted = std::filesystem::exists(storeFile);

    std::vector<bool> heard;
    // Registered before Initialize, so it hears the decision whether that is made inside
    // Initialize or by a later answer.
    GDPRConsentManager::RegisterConsentedCallback([&](bool s) { heard.push_back(s); });
    GDPRConsentManager::Initialize();

    ConsentScript& script = ConsentScript::Get();
    // A start-up decision must not leave a question with the SDK: the script would still be
    // holding the EEA callback if one had been asked.
    if (flow.when == Moment::StartUp) {
        EXPECT_FALSE(script.EEAAsked());
    } else {
        EXPECT_TRUE(heard.empty()) << "decided before the SDK reported";
        // An assertion rather than an expectation, since answering a question that was not asked
        // does nothing and the later checks would then fail for a misleading reason.
        ASSERT_TRUE(script.EEAAsked());
        script.AnswerEEA(*flow.eea);
        if (flow.when == Moment::WhenDialogCloses) {
            EXPECT_TRUE(heard.empty()) << "decided before the dialog closed";
            ASSERT_TRUE(script.DialogShowing());
            script.AnswerDialog(*flow.dialog);
        }
    }
    // Comparing whole vectors checks the count too: the callback ran exactly once, with this
    // value.
    EXPECT_EQ(heard, std::vector<bool>{flow.decision});
    EXPECT_EQ(DecisionNow(), flow.decision);
    EXPECT_EQ(script.Calls(), flow.moduleCalls);

    if (!flow.gdprEnabled) {
        // Nothing read or written: the store was never even opened.
        EXPECT_EQ(std::filesystem::exists(storeFile), storeExisted);
        // Leaves before the lines below, which use the store themselves and would say nothing
        // about whether the manager had touched it.
        return;
    }
    Engine::SettingsStore& store = Rt().Store();
    EXPECT_EQ(store.PendingChanges(), 0u) << "the answer must be saved, not only set";
    if (flow.savedAfter) {
        EXPECT_EQ(store.GetInt(GDPRConsentManager::PREF_KEY), *flow.savedAfter);
    } else {
        EXPECT_FALSE(store.HasKey(GDPRConsentManager::PREF_KEY));
    }
    // GetSavedData is expected to return the stored number as a status without judging it: 2 gives
    // Rejected, an absent key counts as 0, which is None, and the unknown 5 comes back as 5. With
    // no module the result is None even when the store holds 1.
    const auto expectSaved = flow.moduleRegistered
                                 ? static_cast<PrivacyStatus>(flow.savedAfter.value_or(0))
                                 : PrivacyStatus::None;  // without a module nothing is saved
    EXPECT_EQ(GDPRConsentManager::GetSavedData(), expectSaved);
}

// The three sequences grow by one step each: a saved answer stops after Initialize, an EEA status
// other than InEEA stops after the question, and InEEA goes on to the dialog.
const std::vector<std::string> kInitialize{"Initialize"};
const std::vector<std::string> kAsked{"Initialize", "GetEEAStatus"};
const std::vector<std::string> kDialog{"Initialize", "GetEEAStatus", "ShowConsentDialog"};

// The rows fix these rules: GDPR off decides true whatever is saved, and a missing module decides
// false whatever is saved. A saved 0 counts as no answer, so SavedNoneAsksAgain asks the SDK,
// decides true for OutsideEEA and leaves the 0 in place. A saved 5 is neither 0 nor Allowed, so
// nothing is asked and the decision is false. Only a dialog's answer is written, including None as
// 0.
INSTANTIATE_TEST_SUITE_P(
    Flows, ConsentFlowTest,
    ::testing::Values(
        ConsentFlow{
            "GdprOff", false, true, std::nullopt, {}, {}, true, Moment::StartUp, std::nullopt, {}},
        ConsentFlow{
            "GdprOffIgnoresASavedRefusal", false, true, 2, {}, {}, true, Moment::StartUp, 2, {}},
        ConsentFlow{"ModuleClassMissing",
                    true,
                    false,
                    std::nullopt,
                    {},
                    {},
                    false,
                    Moment::StartUp,
                    std::nullopt,
                    {}},
        ConsentFlow{"ModuleClassMissingIgnoresASavedConsent",
                    true,
                    false,
                    1,
                    {},
                    {},
                    false,
                    Moment::StartUp,
                    1,
                    {}},
        ConsentFlow{"SavedAllowed", true, true, 1, {}, {}, true, Moment::StartUp, 1, kInitialize},
        ConsentFlow{"SavedRejected", true, true, 2, {}, {}, false, Moment::StartUp, 2, kInitialize},
        ConsentFlow{
            "SavedUnknownValue", true, true, 5, {}, {}, false, Moment::StartUp, 5, kInitialize},
        ConsentFlow{"OutsideEEA",
                    true,
                    true,
                    std::nullopt,
                    EEAStatus::OutsideEEA,
                    {},
                    true,
                    Moment::WhenSdkReports,
                    std::nullopt,
                    kAsked},
        ConsentFlow{"EEAUnknown",
                    true,
                    true,
                    std::nullopt,
                    EEAStatus::Unknown,
                    {},
                    true,
                    Moment::WhenSdkReports,
                    std::nullopt,
                    kAsked},
        ConsentFlow{"EEANone",
                    true,
                    true,
                    std::nullopt,
                    EEAStatus::None,
                    {},
                    true,
                    Moment::WhenSdkReports,
                    std::nullopt,
                    kAsked},
        ConsentFlow{"SavedNoneAsksAgain",
                    true,
                    true,
                    0,
                    EEAStatus::OutsideEEA,
                    {},
                    true,
                    Moment::WhenSdkReports,
                    0,
                    kAsked},
        ConsentFlow{"InEEAAllowed", true, true, std::nullopt, EEAStatus::InEEA,
                    PrivacyStatus::Allowed, true, Moment::WhenDialogCloses, 1, kDialog},
        ConsentFlow{"InEEARejected", true, true, std::nullopt, EEAStatus::InEEA,
                    PrivacyStatus::Rejected, false, Moment::WhenDialogCloses, 2, kDialog},
        ConsentFlow{"InEEADialogWithoutAnswer", true, true, std::nullopt, EEAStatus::InEEA,
                    PrivacyStatus::None, false, Moment::WhenDialogCloses, 0, kDialog}),
    [](const auto& info) { return std::string(info.param.name); });

class GDPRConsentManagerTest : public Testing::RuntimeFixture {
protected:
    // GDPR on with the scripted module: undecided until the test answers.
    void StartUndecided() {
        Testing::WriteAppConfig(Rt().Options().assetRoot, true);
        // Has to precede Initialize, which looks the configured name up in the registry and would
        // otherwise decide false at once.
        Testing::ScriptedConsentModule::Register();
        GDPRConsentManager::Initialize();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(ConsentScript::Get().EEAAsked());
    }
};

// Fixes the order in which callbacks hear the decision, with one registered from inside another,
// and that an empty one neither fails nor takes a place in the queue.
TEST_F(GDPRConsentManagerTest, QueuedCallbacksRunOnceInOrderAndLateOnesAtOnce) {
    StartUndecided();
    std::vector<std::string> order;
    GDPRConsentManager::RegisterConsentedCallback([&](bool s) {
        order.push_back("first " + std::to_string(s));
        // Registered during the drain, on the draining thread: called at once, in the
        // middle of it.
        GDPRConsentManager::RegisterConsentedCallback(
            [&](bool n) { order.push_back("nested " + std::to_string(n)); });
    });
    GDPRConsentManager::RegisterConsentedCallback(
        [&](bool s) { order.push_back("second " + std::to_string(s)); });
    GDPRConsentManager::RegisterConsentedCallback(
        [&](bool s) { order.push_back("third " + std::to_string(s)); });
    GDPRConsentManager::RegisterConsentedCallback({});  // an empty callback is ignored
    EXPECT_TRUE(order.empty());

    ConsentScript::Get().AnswerEEA(EEAStatus::OutsideEEA);
    // std::to_string turns the true decision into "1". "nested 1" comes before "second 1" because
    // the decision already stands when the first callback registers it, so it is called on the
    // spot and not put behind the queue.
    EXPECT_EQ(order, (std::vector<std::string>{"first 1", "nested 1", "second 1", "third 1"}));

    // After the decision: before RegisterConsentedCallback returns, with the decision.
    bool late = false;
    GDPRConsentManager::RegisterConsentedCallback([&](bool s) { late = s; });
    EXPECT_TRUE(late);
    // A second answer from the module changes nothing.
    ConsentScript::Get().AnswerEEA(EEAStatus::InEEA);
    EXPECT_EQ(order.size(), 4u);
}

// A callback registered on another thread while the queue is being drained must wait until the
// whole queue has run, and then run on its own thread. The nested case in the test above differs
// because it registers on the draining thread itself.
TEST_F(GDPRConsentManagerTest, ARegistrationFromAnotherThreadDuringTheDrainWaitsForIt) {
    StartUndecided();
    std::vector<std::string> order;  // written under the manager's lock only
    std::thread other;
    std::thread::id otherId;
    std::thread::id ranOn;
    // Starts the second thread from inside the drain, the one moment when the manager is certain
    // to be busy with its queue.
    GDPRConsentManager::RegisterConsentedCallback([&](bool) {
        order.push_back("queued 1 begins");
        other = std::thread([&] {
            GDPRConsentManager::RegisterConsentedCallback([&](bool) {
                ranOn = std::this_thread::get_id();
                order.push_back("from the other thread");
            });
        });
        // Taken from the thread object here, because after join it no longer refers to a thread
        // and get_id would return the empty id.
        otherId = other.get_id();
        // Without the lock the other thread would find the decision made and run now.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        order.push_back("queued 1 ends");
    });
    GDPRConsentManager::RegisterConsentedCallback([&](bool) { order.push_back("queued 2"); });

    ConsentScript::Get().AnswerEEA(EEAStatus::OutsideEEA);
    // Joined only after AnswerEEA has returned. Joining inside the callback would deadlock: the
    // drain would wait for a thread that is itself waiting for the drain.
    other.join();
    EXPECT_EQ(order, (std::vector<std::string>{"queued 1 begins", "queued 1 ends", "queued 2",
                                               "from the other thread"}));
    EXPECT_EQ(ranOn, otherId);
}

// A throwing callback must not stop the queue: the later ones still hear the decision, and the
// exception then comes out of the call that delivered the SDK's answer.
TEST_F(GDPRConsentManagerTest, AFailingCallbackDoesNotKeepTheDecisionFromTheOthers) {
    StartUndecided();
    bool second = false;
    GDPRConsentManager::RegisterConsentedCallback(
        [](bool) { throw std::runtime_error("service failed"); });
    GDPRConsentManager::RegisterConsentedCallback([&](bool s) { second = s; });
    EXPECT_THROW(ConsentScript::Get().AnswerEEA(EEAStatus::OutsideEEA), std::runtime_error);
    EXPECT_TRUE(second);
    // The decision itself stands despite the exception, so a registration made now still hears it.
    EXPECT_EQ(DecisionNow(), true);
}

// Covers a dialog opened after start-up, as when the user changes their mind: the answer goes into
// the store for a later launch, while callbacks in this one go on hearing the first decision.
TEST_F(GDPRConsentManagerTest, TheDialogSavesItsAnswerButLeavesThisLaunchsDecision) {
    StartUndecided();
    ConsentScript::Get().AnswerEEA(EEAStatus::OutsideEEA);
    ASSERT_EQ(DecisionNow(), true);

    std::optional<PrivacyStatus> answer;
    // The script has no prepared dialog answer, so this callback is held and its checks run inside
    // AnswerDialog; the check on `answer` below proves that they ran at all.
    GDPRConsentManager::ShowConsentDialog([&](PrivacyStatus s) {
        // Saved before the caller hears the answer.
        EXPECT_EQ(Rt().Store().GetInt(GDPRConsentManager::PREF_KEY), 2);
        EXPECT_EQ(Rt().Store().PendingChanges(), 0u);
        answer = s;
    });
    ConsentScript::Get().AnswerDialog(PrivacyStatus::Rejected);
    EXPECT_EQ(answer, PrivacyStatus::Rejected);
    EXPECT_EQ(DecisionNow(), true);
    EXPECT_EQ(GDPRConsentManager::GetSavedData(), PrivacyStatus::Rejected);

    // Without a callback the answer is still saved.
    GDPRConsentManager::ShowConsentDialog({});
    ConsentScript::Get().AnswerDialog(PrivacyStatus::Allowed);
    EXPECT_EQ(GDPRConsentManager::GetSavedData(), PrivacyStatus::Allowed);
}

// With no module the manager answers by itself, before the call returns: None for the EEA status
// and None for the dialog.
TEST_F(GDPRConsentManagerTest, WithoutAModuleTheQuestionsAreAnsweredAtOnceAndNothingIsSaved) {
    Testing::WriteAppConfig(Rt().Options().assetRoot, true, "Vantrel.NoSuchConsentModule");
    GDPRConsentManager::Initialize();
    EXPECT_EQ(GDPRConsentManager::Module(), nullptr);

    std::optional<EEAStatus> eea;
    GDPRConsentManager::GetEEAStatus([&](EEAStatus s) { eea = s; });
    EXPECT_EQ(eea, EEAStatus::None);

    // Puts a consent in the store first, to show that the None from the missing dialog does not
    // overwrite it.
    Rt().Store().SetInt(GDPRConsentManager::PREF_KEY, 1);
    std::optional<PrivacyStatus> answer;
    GDPRConsentManager::ShowConsentDialog([&](PrivacyStatus s) { answer = s; });
    EXPECT_EQ(answer, PrivacyStatus::None);
    EXPECT_EQ(Rt().Store().GetInt(GDPRConsentManager::PREF_KEY), 1);
    // Without a module nothing counts as saved.
    EXPECT_EQ(GDPRConsentManager::GetSavedData(), PrivacyStatus::None);
}

TEST_F(GDPRConsentManagerTest, EEAStatusQuestionsGoToTheModule) {
    StartUndecided();
    std::optional<EEAStatus> eea;
    // The script holds a single EEA callback, so this question takes the place of the one from
    // start-up. The InEEA answer below therefore reaches this callback alone, no dialog follows,
    // and the decision stays open.
    GDPRConsentManager::GetEEAStatus([&](EEAStatus s) { eea = s; });
    ConsentScript::Get().AnswerEEA(EEAStatus::InEEA);
    EXPECT_EQ(eea, EEAStatus::InEEA);
    EXPECT_EQ(DecisionNow(), std::nullopt) << "the start-up question is still open";
}

TEST_F(GDPRConsentManagerTest, InitializeRunsOncePerProcess) {
    Testing::WriteAppConfig(Rt().Options().assetRoot, true);
    Testing::ScriptedConsentModule::Register();
    // Set before Initialize, so the module answers inside GetEEAStatus and the first Initialize
    // completes the whole decision.
    ConsentScript::Get().eeaAnswer = EEAStatus::OutsideEEA;
    GDPRConsentManager::Initialize();
    GDPRConsentModule* module = GDPRConsentManager::Module();
    GDPRConsentManager::Initialize();
    EXPECT_EQ(GDPRConsentManager::Module(), module);
    // A second run would have added another "Initialize" to the calls, even if it had kept the
    // same module.
    EXPECT_EQ(ConsentScript::Get().Calls(),
              (std::vector<std::string>{"Initialize", "GetEEAStatus"}));
}

// A consent module that fails in one step of the start-up decision.
template <bool InInitialize>
class FailingConsentModule final : public GDPRConsentModule {
public:
    // The template argument picks the failing step: with true it is this one, with false this one
    // passes and GetEEAStatus throws instead.
    void Initialize() override {
        if (InInitialize)
            throw std::runtime_error("the SDK bridge is missing");
    }
    void GetEEAStatus(std::function<void(EEAStatus)>) override {
        throw std::runtime_error("the SDK bridge is missing");
    }
    // Not reached during start-up, since one of the two earlier steps has already thrown.
    void ShowConsentDialog(std::function<void(PrivacyStatus)>) override {}
};

struct FailingStep {
    const char* moduleClass;
    // Serves twice: as the step name looked for in the log message and as the suffix of the test's
    // name.
    const char* step;
};

std::ostream& operator<<(std::ostream& out, const FailingStep& f) {
    return out << f.step;
}

class FailingConsentModuleTest : public Testing::RuntimeFixture,
                                 public ::testing::WithParamInterface<FailingStep> {};

// A module that throws must not let the exception out of Initialize nor leave callbacks waiting.
// The manager logs it, drops the module and decides false.
TEST_P(FailingConsentModuleTest, IsLoggedAndConsentIsDecidedAsWithoutAModule) {
    // One check covers both names because they are registered together. It is needed because
    // registering a name that is already taken throws.
    if (!GDPRConsentModuleRegistry::IsRegistered("Tests.FailsInInitialize")) {
        GDPRConsentModuleRegistry::Register<FailingConsentModule<true>>("Tests.FailsInInitialize");
        GDPRConsentModuleRegistry::Register<FailingConsentModule<false>>(
            "Tests.FailsInGetEEAStatus");
    }
    const FailingStep& c = GetParam();
    Testing::WriteAppConfig(Rt().Options().assetRoot, true, c.moduleClass);
    std::vector<bool> heard;
    GDPRConsentManager::RegisterConsentedCallback([&](bool s) { heard.push_back(s); });
    EXPECT_NO_THROW(GDPRConsentManager::Initialize());
    EXPECT_EQ(heard, (std::vector<bool>{false}));  // decided, not left open
    EXPECT_EQ(GDPRConsentManager::Module(), nullptr);
    // Two separate checks: the log has to name the step that failed and also carry the exception's
    // own text.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             std::string("consent module's ") + c.step + " failed"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the SDK bridge is missing"));
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingConsentModuleTest,
                         ::testing::Values(FailingStep{"Tests.FailsInInitialize", "Initialize"},
                                           FailingStep{"Tests.FailsInGetEEAStatus",
                                                       "GetEEAStatus"}),
                         [](const auto& info) { return std::string(info.param.step); });

// A module whose dialog cannot be shown, asked once the EEA answer has come: at once, or later
// (as the mediation SDK answers, once it has started).
class DialogFailingConsentModule final : public GDPRConsentModule {
public:
    // Kept outside the instance, so the callback does not depend on the lifetime of a module the
    // manager creates and drops. It is allocated once and not freed, which avoids destruction
    // order at exit.
    static std::function<void(EEAStatus)>& Held() {
        static auto* held = new std::function<void(EEAStatus)>();
        return *held;
    }
    static inline bool answerAtOnce = true;

    void Initialize() override {}
    void GetEEAStatus(std::function<void(EEAStatus)> callback) override {
        // Decides where the dialog's exception arises: still inside Initialize when the answer
        // comes at once, or inside the later call of the held callback, when Initialize has long
        // returned.
        if (answerAtOnce)
            callback(EEAStatus::InEEA);
        else
            Held() = std::move(callback);
    }
    void ShowConsentDialog(std::function<void(PrivacyStatus)>) override {
        throw std::runtime_error("the dialog's activity is gone");
    }
};

class DialogFailingConsentModuleTest : public Testing::RuntimeFixture,
                                       public ::testing::WithParamInterface<bool> {};

// Runs the same failure along both paths and expects the same end: no exception for the caller, a
// false decision heard once, no module, and both messages logged.
TEST_P(DialogFailingConsentModuleTest, IsLoggedAndConsentIsDecidedAsWithoutAModule) {
    DialogFailingConsentModule::answerAtOnce = GetParam();
    // Registers without asking first, so the name has to be free when the test begins.
    GDPRConsentModuleRegistry::Register<DialogFailingConsentModule>("Tests.DialogFails");
    Testing::WriteAppConfig(Rt().Options().assetRoot, true, "Tests.DialogFails");
    std::vector<bool> heard;
    GDPRConsentManager::RegisterConsentedCallback([&](bool s) { heard.push_back(s); });
    EXPECT_NO_THROW(GDPRConsentManager::Initialize());
    if (!GetParam()) {
        EXPECT_TRUE(heard.empty());
        // Nothing is thrown into whoever delivers the answer.
        EXPECT_NO_THROW(DialogFailingConsentModule::Held()(EEAStatus::InEEA));
    }
    EXPECT_EQ(heard, (std::vector<bool>{false}));  // decided, not left open
    EXPECT_EQ(GDPRConsentManager::Module(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "consent module's ShowConsentDialog failed"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the dialog's activity is gone"));
}

INSTANTIATE_TEST_SUITE_P(EEAAnswer, DialogFailingConsentModuleTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "AtOnce" : "Later");
                         });

// A configuration that cannot be used decides consent as refused, so that nothing waits on
// it for the rest of the launch, and the failure is listed with what was searched or wrong.
struct UnusableConfig {
    const char* name;
    const char* appConfigText;  // nullptr: no file
    // Each fragment has to occur somewhere in the reported reason; their order and the words
    // around them are left open.
    std::vector<std::string> reasonParts;
};

std::ostream& operator<<(std::ostream& out, const UnusableConfig& c) {
    return out << c.name;
}

class UnusableConfigTest : public Testing::RuntimeFixture,
                           public ::testing::WithParamInterface<UnusableConfig> {};

// Besides the refusal, it checks that the failure is both listed in ServiceFailures under the
// manager's name and logged as an error.
TEST_P(UnusableConfigTest, DecidesAsRefusedAndReportsWhy) {
    const UnusableConfig& c = GetParam();
    const std::filesystem::path root = Rt().Options().assetRoot;
    // Created for the "Missing" row too, so that the file is what is missing there and not its
    // directory.
    std::filesystem::create_directories(root);
    if (c.appConfigText)
        std::ofstream(root / "AppConfig.json") << c.appConfigText;
    std::vector<bool> heard;
    GDPRConsentManager::RegisterConsentedCallback([&](bool s) { heard.push_back(s); });
    EXPECT_NO_THROW(GDPRConsentManager::Initialize());
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(DecisionNow(), false);

    const std::vector<ServiceFailure> failed = ServiceFailures::All();
    // Has to be an ASSERT, because the lines below index the first entry, which an empty list does
    // not have.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].service, "GDPRConsentManager");
    for (const std::string& part : c.reasonParts)
        EXPECT_NE(failed[0].reason.find(part), std::string::npos) << failed[0].reason;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GDPRConsentManager cannot start"));
}

// "Malformed" gives a string where a boolean belongs. "UnknownModule" leaves GDPREnabled out and
// still gets as far as the module lookup, so an absent GDPREnabled does not turn consent handling
// off.
INSTANTIATE_TEST_SUITE_P(
    Configs, UnusableConfigTest,
    ::testing::Values(
        UnusableConfig{"Missing", nullptr, {"AppConfig.json", "asset root", "refused"}},
        UnusableConfig{"Malformed",
                       R"({"PrivacySetting":{"GDPREnabled":"yes"}})",
                       {"AppConfig.json", "GDPREnabled", "refused"}},
        UnusableConfig{"UnknownModule",
                       R"({"PrivacySetting":{"GDPRConsentModuleClass":"Game.NoSuchModule"}})",
                       {"\"Game.NoSuchModule\"", "not registered", "refused"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A configured name must match the registered one in full and in case. The first check also
// requires that nothing in this process has registered the scripted module yet.
TEST(GDPRConsentModuleRegistryTest, ResolvesExactFullNamesOnly) {
    EXPECT_FALSE(GDPRConsentModuleRegistry::IsRegistered(Testing::kScriptedConsentModule));
    Testing::ScriptedConsentModule::Register();
    EXPECT_NE(GDPRConsentModuleRegistry::Create(Testing::kScriptedConsentModule), nullptr);
    EXPECT_EQ(GDPRConsentModuleRegistry::Create("tests.scriptedconsentmodule"), nullptr);
    EXPECT_EQ(GDPRConsentModuleRegistry::Create("ScriptedConsentModule"), nullptr);
    // A taken name is a logic_error, while an empty name or an empty factory below is an
    // invalid_argument.
    EXPECT_THROW(GDPRConsentModuleRegistry::Register<Testing::ScriptedConsentModule>(
                     Testing::kScriptedConsentModule),
                 std::logic_error);
    EXPECT_THROW(GDPRConsentModuleRegistry::Register("", [] { return nullptr; }),
                 std::invalid_argument);
    EXPECT_THROW(GDPRConsentModuleRegistry::Register("Vantrel.X", {}), std::invalid_argument);

    // Without a name a class registers under its own full name.
    GDPRConsentModuleRegistry::Register<Testing::ScriptedConsentModule>();
    // The derived name is the namespace path joined with dots, so
    // Vantrel::Testing::ScriptedConsentModule is found under it. The class was already registered
    // as "Tests.ScriptedConsentModule": one class may have several names, but a name belongs to
    // one entry.
    EXPECT_TRUE(GDPRConsentModuleRegistry::IsRegistered("Vantrel.Testing.ScriptedConsentModule"));
}

}  // namespace
}  // namespace Vantrel
