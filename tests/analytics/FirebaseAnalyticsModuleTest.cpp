/*
 * Drives the Firebase analytics module through its public calls and compares, line by line, the
 * text of the plugin calls that come out. The fixture hands the module a journaling plugin that
 * appends to a vector owned by the fixture, so a test calls the module first and reads the vector
 * afterwards. The lines carry each parameter's kind, so a number sent as a string fails the
 * comparison even if it prints alike. The last test leaves the module out and watches the stub
 * plugin through its static observer list.
 */
#include "vantrel/analytics/FirebaseAnalyticsModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/analytics/Firebase.h"
#include "vantrel/analytics/stub/FirebaseAnalyticsPlugin_Stub.h"

namespace Vantrel {
namespace {

using Lines = std::vector<std::string>;

// Journals each plugin call with its parameters' kinds: i int, l long, d double, s string.
class RecordingPlugin final : public FirebaseAnalyticsPlugin {
public:
    // Keeps a reference, not a copy: the vector has to outlive the plugin.
    explicit RecordingPlugin(Lines& lines) : lines(lines) {}
    void LogEvent(const std::string& name) override { lines.push_back("event " + name); }
    // AnalyticsParameter("n", 3) becomes "i:n=3;". An empty list would still print " {}", so the
    // two overloads stay distinguishable in the journal.
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& ps) override {
        std::string text = "event " + name + " {";
        for (const AnalyticsParameter& p : ps) {
            // Indexed by the numeric value of Type(), so the letters must stay in the order of the
            // enumerators, and a new kind needs its letter at the matching position.
            static const char kKinds[] = "ilds";
            text += std::string(1, kKinds[static_cast<int>(p.Type())]) + ":" + p.ToString() + ";";
        }
        lines.push_back(text + "}");
    }
    void SetUserProperty(const std::string& n, const std::string& v) override {
        lines.push_back("property " + n + "=" + v);
    }
    void SetUserId(const std::string& id) override { lines.push_back("user " + id); }
    void SetInstallSource(const std::optional<std::string>& s) override {
        lines.push_back("source " + s.value_or("null"));
    }
    // Reads the Firebase state at the moment of the call, which is what lets a test prove the
    // order of the two initialisations.
    void OnInitialize() override {
        lines.push_back(std::string("init, Firebase ") +
                        (Firebase::IsInitialized() ? "up" : "down"));
    }
    void SetPrivacyStatus(bool status) override {
        lines.push_back(std::string("collection ") + (status ? "on" : "off"));
    }

private:
    Lines& lines;
};

class FirebaseAnalyticsModuleTest : public ::testing::Test {
protected:
    // Declared before the module, so it is built first and destroyed last; the plugin's reference
    // holds for the module's whole life.
    Lines lines;
    FirebaseAnalyticsModule module{std::make_unique<RecordingPlugin>(lines)};
};

TEST_F(FirebaseAnalyticsModuleTest, SendsTheFixedVocabulary) {
    IAPMetadata m;
    m.ProductId = "no_ads";
    // 299 with two decimal places; it must arrive as the double 2.99.
    m.LocalizedPrice = Decimal(299, 2);
    m.CurrencyCode = "USD";
    m.LocalizedTitle = "No ads";  // not sent

    module.LogEvent("tutorial_done");
    module.LogEvent("shop", {AnalyticsParameter("tab", "gems"), AnalyticsParameter("n", 3)});
    module.LogStartLevel("2-5");
    module.LogAchieveLevel("2-5", 12.5);
    module.LogPurchase(m);
    module.SetUserProperty("tier", "gold");
    module.SetUserId("u1");
    module.SetInstallSource("Facebook Installs");
    module.SetPrivacyStatus(false);
    EXPECT_EQ(lines, (Lines{"event tutorial_done", "event shop {s:tab=\"gems\";i:n=3;}",
                            "event level_start {s:level=\"2-5\";}",
                            "event level_end {s:level=\"2-5\";d:time=12.5;}",
                            "event purchase {s:content_id=\"no_ads\";s:content_type=\"inapp\";"
                            "d:price=2.99;i:quantity=1;s:currency=\"USD\";}",
                            "property tier=gold", "user u1", "source Facebook Installs",
                            "collection off"}));
}

TEST_F(FirebaseAnalyticsModuleTest, AdEventsAreFollowedByTheirPerTypeEvent) {
    module.LogAdImpression(AdType::BannerView);
    module.LogAdImpression(AdType::Interstitial);
    module.LogAdImpression(AdType::RewardBasedVideo);
    module.LogAdClick(AdType::BannerView);
    module.LogAdClick(AdType::Interstitial);
    module.LogAdClick(AdType::RewardBasedVideo);
    module.LogAdClick(static_cast<AdType>(7));  // no member: its number, no follow-up
    // Six calls with a known type give two lines each and the seventh gives one, 13 in all.
    EXPECT_EQ(
        lines,
        (Lines{"event ad_impression {s:ad_type=\"BannerView\";}", "event ad_impression_banner",
               "event ad_impression {s:ad_type=\"Interstitial\";}", "event ad_impression_inter",
               "event ad_impression {s:ad_type=\"RewardBasedVideo\";}",
               "event ad_impression_reward", "event ad_click {s:ad_type=\"BannerView\";}",
               "event ad_click_banner", "event ad_click {s:ad_type=\"Interstitial\";}",
               "event ad_click_inter", "event ad_click {s:ad_type=\"RewardBasedVideo\";}",
               "event ad_click_reward", "event ad_click {s:ad_type=\"7\";}"}));
}

TEST_F(FirebaseAnalyticsModuleTest, InitialisingStartsFirebaseBeforeThePlugin) {
    // The state is static. Were Firebase already up here, the "up" lines below would say nothing
    // about the order.
    EXPECT_FALSE(Firebase::IsInitialized());
    module.OnInitialize();
    // A second call reaches the plugin again, hence two equal lines.
    module.OnInitialize();
    EXPECT_TRUE(Firebase::IsInitialized());
    EXPECT_EQ(lines, (Lines{"init, Firebase up", "init, Firebase up"}));
}

TEST(FirebaseAnalyticsPluginStubTest, SendsNothingButShowsObserversWhatItWasGiven) {
    FirebaseAnalyticsPlugin_Stub stub;
    Lines seen;
    // The observer list is static and outlives this test, while the lambda refers to a local; the
    // token is kept to unsubscribe before that local goes.
    const auto token = FirebaseAnalyticsPlugin_Stub::Calls().Subscribe(
        [&](const std::string& s) { seen.push_back(s); });
    stub.LogEvent("a");
    // The explicit std::int64_t selects the long kind, which the stub prints with a suffix: 2L.
    stub.LogEvent("b", {AnalyticsParameter("x", 1.25), AnalyticsParameter("y", std::int64_t{2})});
    stub.SetInstallSource("Organic");
    // An absent source prints as null without quotes, unlike a text would.
    stub.SetInstallSource(std::nullopt);
    stub.SetUserId("u");
    stub.SetPrivacyStatus(true);
    FirebaseAnalyticsPlugin_Stub::Calls().Unsubscribe(token);
    stub.LogEvent("unseen");
    EXPECT_EQ(seen, (Lines{"logEvent(\"a\", {})", "logEvent(\"b\", {x=1.25, y=2L})",
                           "setUserProperty(\"install_source\", \"Organic\")",
                           "setUserProperty(\"install_source\", null)", "setUserId(\"u\")",
                           "setAnalyticsCollectionEnabled(true)"}));
}

}  // namespace
}  // namespace Vantrel
