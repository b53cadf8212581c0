// NativeUtils without a Java bridge: answers from the engine runtime.

#include "vantrel/device/NativeUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vantrel/device/stub/NativeUtilsPlugin_Stub.h"
#include "vantrel/engine/render/Screen.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

// Each test gets a runtime built from known platform values, so every expected answer below can be
// traced to an option set here or to the fixture's data folder.
class NativeUtilsStubTest : public Testing::RuntimeFixture {
protected:
    void SetUp() override {
        auto options = DefaultOptions();
        options.platform.applicationVersion = "4.2.0";
        options.platform.packageIdentifier = "com.example.stack_game";
        options.platform.systemLanguage = "German";
        MakeRuntime(options);
        // The screen belongs to the runtime, so its size can be set only after MakeRuntime; a
        // runtime made later would not carry it.
        Rt().GetScreen().SetSize(720, 1280);
    }
};

TEST_F(NativeUtilsStubTest, AnswersFromTheEngine) {
    // Stops the test when another plugin is active, as the answers below would then say nothing
    // about the stub.
    ASSERT_NE(dynamic_cast<NativeUtilsPlugin_Stub*>(&NativeUtils::Plugin()), nullptr);
    EXPECT_EQ(NativeUtils::GetDataDirectory(), data.Path().string());
    const std::filesystem::path cache = NativeUtils::GetCacheDirectory();
    EXPECT_EQ(cache, data.Path() / "cache");
    EXPECT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_EQ(NativeUtils::GetVersion(), "4.2.0");
    // The version string answers for the build number too.
    EXPECT_EQ(NativeUtils::GetBuildNumber(), "4.2.0");
    EXPECT_FLOAT_EQ(NativeUtils::GetWidth(), 720.0f);
    EXPECT_FLOAT_EQ(NativeUtils::GetHeight(), 1280.0f);
    EXPECT_FLOAT_EQ(NativeUtils::GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(NativeUtils::GetSafeAreaTop(), 0.0f);
    EXPECT_FLOAT_EQ(NativeUtils::GetSafeAreaBottom(), 0.0f);
    EXPECT_EQ(NativeUtils::GetLanguage(), "German");
}

TEST_F(NativeUtilsStubTest, OpensPagesThroughTheEnginesOpenerAndNothingElse) {
    bool called = false;
    NativeUtils::ShowWebView("https://example.com/privacy?lang=de");
    NativeUtils::OpenReview();
    NativeUtils::OpenReviewDialog("Enjoying it?", "Rate us", "Sure", "Later",
                                  [&](bool) { called = true; });
    NativeUtils::Alert("Title", "Message");
    EXPECT_FALSE(NativeUtils::IsHapticFeedbackSupported());
    NativeUtils::HapticFeedback(NativeUtils::FeedbackType::NotificationError);
    EXPECT_FALSE(called);
    // The whole list is compared, so the dialog, the alert and the haptic call must add no entry.
    // The web view's address keeps its query, and the review page is built from the package
    // identifier set in SetUp.
    EXPECT_EQ(Rt().GetPlatform().OpenedAddresses(),
              (std::vector<std::string>{
                  "https://example.com/privacy?lang=de",
                  "https://play.google.com/store/apps/details?id=com.example.stack_game"}));
}

}  // namespace
}  // namespace Vantrel
