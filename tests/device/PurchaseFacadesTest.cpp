/*
 * Drives the purchase and notification managers over scripted modules and checks who hears what,
 * and in which order. A purchase passes from the manager to its module, which keeps the callback
 * until the test reports the store's result; the caller then hears it, and a success goes on to
 * analytics. Callers, the analytics recorder and the notification module write to one shared
 * journal, so the order of its lines is the order of events. Consent has to be set up before the
 * modules that depend on it, as each test does in its first lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/analytics/TrackingManager.h"
#include "vantrel/core/ManagersBehaviour.h"
#include "vantrel/device/facades/DummyIAPModule.h"
#include "vantrel/device/facades/DummyNotificationModule.h"
#include "vantrel/device/facades/IAPManager.h"
#include "vantrel/device/facades/IAPProductIdConverter.h"
#include "vantrel/device/facades/NotificationManager.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "tests/analytics/RecordingAnalyticsModule.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/privacy/ConsentScript.h"

namespace Vantrel {
namespace {

using Testing::AnalyticsJournal;
using Lines = std::vector<std::string>;

// The number shows up in the expected texts: product 1 becomes "gems_1" in the metadata and the
// first number in "caller 1 2".
constexpr auto kGems = static_cast<IAPProduct>(1);

// A purchase back end whose store answers when the test says.
class ScriptedIAPModule final : public IAPModule {
public:
    // Initialize creates the module from its type alone, so this pointer is how a test reaches the
    // instance. It does not own the module and names the one constructed last.
    static inline ScriptedIAPModule* last = nullptr;
    ScriptedIAPModule() { last = this; }

    void OnInitialize() override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    bool Initialized() const override { return true; }
    // Only one purchase can wait: a second call before StoreReports replaces the first callback.
    void Purchase(IAPProduct, PurchaseCallback callback) override { pending = std::move(callback); }
    void Restore(std::function<void(bool)> callback) override { callback(true); }
    void Debug_ConsumeAllProducts() override {}
    // Built anew on each call from the current price, so a test can change the price between a
    // purchase and its result.
    IAPMetadata GetMetadata(IAPProduct product) override {
        IAPMetadata m;
        m.ProductId = "gems_" + std::to_string(static_cast<int>(product));
        m.LocalizedPrice = price;
        m.CurrencyCode = "EUR";
        return m;
    }
    std::shared_ptr<IAPListener> GetListener() override { return listener; }

    // The callback is taken out before it runs, so each purchase is answered once, and a callback
    // that buys again does not lose its new entry. A purchase must be waiting, as calling an empty
    // std::function throws.
    void StoreReports(IAPProduct product, IAPResult result) {
        auto callback = std::exchange(pending, nullptr);
        callback(product, result);
    }

    // Unscaled value and number of decimals: 99 with 2 is 0.99, and 199 with 2 is 1.99.
    Decimal price{99, 2};
    std::shared_ptr<IAPListener> listener = std::make_shared<IAPListener>();

private:
    PurchaseCallback pending;
};

class PurchaseFacadesTest : public Testing::RuntimeFixture {
protected:
    // The configuration is written before the consent manager starts, and consent is settled
    // before analytics starts.
    void StartAnalytics() {
        Testing::WriteAppConfig(Rt().Options().assetRoot, false);  // consent not asked
        GDPRConsentManager::Initialize();
        Rt().Store().SetString(AnalyticsManager::InstallVersionKey, "1.0");
        MultiModuleManagerBase<AnalyticsManager,
                               AnalyticsModule>::Initialize<Testing::RecordingAnalyticsModule>();
        // Drops whatever the recorder wrote while starting, so the journal holds only what the
        // test causes.
        AnalyticsJournal::Get().Clear();
    }
};

TEST_F(PurchaseFacadesTest, TheCallerHearsTheResultFirstAndOnlySuccessesAreLogged) {
    StartAnalytics();
    IAPManager* iap = ModuleManagerBase<IAPManager, IAPModule>::Initialize<ScriptedIAPModule>();
    ScriptedIAPModule& store = *ScriptedIAPModule::last;

    // Cancelled has the value 2, so this callback writes "caller 1 2".
    iap->Purchase(kGems, [](IAPProduct p, IAPResult r) {
        AnalyticsJournal::Get().Add("caller " + std::to_string(static_cast<int>(p)) + " " +
                                    std::to_string(static_cast<int>(r)));
    });
    store.StoreReports(kGems, IAPResult::Cancelled);
    // An empty callback is allowed: the manager still gives the module one it can call.
    iap->Purchase(kGems, {});
    store.StoreReports(kGems, IAPResult::Failed);
    iap->Purchase(kGems, [](IAPProduct, IAPResult) { AnalyticsJournal::Get().Add("caller ok"); });
    store.price = Decimal(199, 2);  // the metadata as the module has it when the result comes
    store.StoreReports(kGems, IAPResult::Succeed);
    iap->Purchase(kGems, {});  // no callback: still logged
    store.StoreReports(kGems, IAPResult::Succeed);

    // Four purchases give four lines. The cancelled one leaves only its caller's line, the failed
    // one had no caller and leaves nothing, the third writes its caller's line before the log, and
    // the last is logged alone. The third shows 1.99 although the price was 0.99 when the purchase
    // began.
    EXPECT_EQ(AnalyticsJournal::Get().Lines(),
              (Lines{"caller 1 2", "caller ok", "A.LogPurchase(gems_1, 1.99 EUR)",
                     "A.LogPurchase(gems_1, 1.99 EUR)"}));
    EXPECT_TRUE(iap->Initialized());
    EXPECT_EQ(iap->Listener(), store.listener);
    bool restored = false;
    iap->Restore([&](bool ok) { restored = ok; });
    EXPECT_TRUE(restored);
}

// StartAnalytics is not called here, so a success has no analytics to go to; the caller must still
// hear it.
TEST_F(PurchaseFacadesTest, ASuccessWithoutAnalyticsIsNotLogged) {
    IAPManager* iap = ModuleManagerBase<IAPManager, IAPModule>::Initialize<ScriptedIAPModule>();
    bool heard = false;
    iap->Purchase(kGems, [&](IAPProduct, IAPResult r) { heard = r == IAPResult::Succeed; });
    ScriptedIAPModule::last->StoreReports(kGems, IAPResult::Succeed);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(AnalyticsJournal::Get().Lines().empty());
}

TEST_F(PurchaseFacadesTest, ThePlaceholderNeverAnswersAndHandsOutANewListenerEachTime) {
    IAPManager* iap = ModuleManagerBase<IAPManager, IAPModule>::Initialize<DummyIAPModule>();
    EXPECT_FALSE(iap->Initialized());
    bool called = false;
    iap->Purchase(kGems, [&](IAPProduct, IAPResult) { called = true; });
    iap->Restore([&](bool) { called = true; });
    EXPECT_FALSE(called);
    // Metadata from the placeholder equals a default-made one, so callers get empty values and no
    // exception.
    EXPECT_EQ(iap->GetMetadata(kGems), IAPMetadata{});

    const auto first = iap->Listener();
    const auto second = iap->Listener();
    // Two calls give two separate listeners, so a subscription works only on the very object it
    // was made on. Code that subscribes through one call and raises through another is never
    // heard, as the counts of 0 and then 1 show.
    ASSERT_NE(first, second);
    int raised = 0;
    first->OnPurchased.Subscribe([&](IAPProduct, IAPResult) { ++raised; });
    second->InvokePurchased(kGems, IAPResult::Succeed);
    EXPECT_EQ(raised, 0);
    first->InvokePurchased(kGems, IAPResult::Succeed);
    EXPECT_EQ(raised, 1);
}

TEST(ManagerConstructionTest, ManagersAreMadeOnlyThroughInitialize) {
    // A manager made any other way would skip its initialisation and its registration.
    EXPECT_FALSE(std::is_default_constructible_v<AnalyticsManager>);
    EXPECT_FALSE(std::is_default_constructible_v<TrackingManager>);
    EXPECT_FALSE(std::is_default_constructible_v<IAPManager>);
    EXPECT_FALSE(std::is_default_constructible_v<NotificationManager>);
}

TEST(IAPProductIdConverterTest, LooksIdentifiersUpBothWays) {
    // Before anything is registered the two directions differ: an unknown string gives None, while
    // a product without an identifier throws.
    EXPECT_EQ(IAPProductIdConverter::ToIAPProduct("gems_100"), IAPProduct::None);
    EXPECT_THROW(IAPProductIdConverter::ToProductIdString(IAPProduct::None), std::out_of_range);
    IAPProductIdConverter::SetProductId(kGems, "gems_100");
    IAPProductIdConverter::SetProductId(static_cast<IAPProduct>(2), "no_ads");
    EXPECT_EQ(IAPProductIdConverter::ToProductIdString(kGems), "gems_100");
    EXPECT_EQ(IAPProductIdConverter::ToIAPProduct("no_ads"), static_cast<IAPProduct>(2));
    // The match is exact, including case.
    EXPECT_EQ(IAPProductIdConverter::ToIAPProduct("NO_ADS"), IAPProduct::None);
    try {
        (void)IAPProductIdConverter::ToProductIdString(static_cast<IAPProduct>(3));
        // Reached only when nothing was thrown. The message must carry the number 3, as that is
        // how the missing entry can be found.
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("IAPProduct 3"), std::string::npos) << e.what();
    }
}

// Journals only its start and the privacy status, the two calls whose timing depends on consent.
class JournalingNotificationModule final : public NotificationModule {
public:
    void OnInitialize() override { AnalyticsJournal::Get().Add("N.OnInitialize()"); }
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool status) override {
        AnalyticsJournal::Get().Add(std::string("N.SetPrivacyStatus(") +
                                    (status ? "true" : "false") + ")");
    }
};

TEST_F(PurchaseFacadesTest, TheNotificationModuleStartsOnlyOnceConsentIsKnown) {
    // Here consent is asked for, and the scripted module is registered before the consent manager
    // starts so that the answers wait for the test.
    Testing::WriteAppConfig(Rt().Options().assetRoot, true);
    Testing::ScriptedConsentModule::Register();
    GDPRConsentManager::Initialize();

    NotificationManager* notifications =
        ModuleManagerBase<NotificationManager,
                          NotificationModule>::Initialize<JournalingNotificationModule>();
    EXPECT_TRUE(AnalyticsJournal::Get().Lines().empty());
    // Compares addresses, so it tells whether this very object receives the callbacks, not one of
    // the same type.
    const auto registered = [](CallbackObject* o) {
        for (CallbackObject* r : ManagersBehaviour::Receivers()) {
            if (r == o)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(registered(notifications->Module)) << "the cache registers the module at once";
    // The manager itself joins the receivers only after consent; until then its module is
    // registered but not initialised.
    EXPECT_FALSE(registered(notifications));

    // The region comes first and the dialog's answer second. Only after both does the module
    // start, and it is initialised before it is told the status, with Allowed passed on as true.
    Testing::ConsentScript::Get().AnswerEEA(EEAStatus::InEEA);
    Testing::ConsentScript::Get().AnswerDialog(PrivacyStatus::Allowed);
    EXPECT_EQ(AnalyticsJournal::Get().Lines(),
              (Lines{"N.OnInitialize()", "N.SetPrivacyStatus(true)"}));
    EXPECT_TRUE(registered(notifications));

    // The placeholder takes the same path.
    ModuleManagerBase<NotificationManager,
                      NotificationModule>::Initialize<DummyNotificationModule>();
    // Fetched again through Instance(), since this Initialize call set up a different module; a
    // module of another type would give null.
    EXPECT_NE(NotificationManager::Instance()->GetModule<DummyNotificationModule>(), nullptr);
}

}  // namespace
}  // namespace Vantrel
