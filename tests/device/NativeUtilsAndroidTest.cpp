// NativeUtilsPlugin_Android against the simulated device, call by call from its journal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/java/JvmFixture.h"
#include "vantrel/device/NativeUtils.h"
#include "vantrel/device/android/NativeUtilsPlugin_Android.h"
#include "vantrel/device/stub/NativeUtilsPlugin_Stub.h"
#include "vantrel/engine/java/Java.h"

namespace Vantrel {
namespace {

using Engine::Java::JavaObject;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

// Asks Java for the name of the calling thread, which lets a callback record where it ran.
std::string javaThreadName() {
    return JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread")
        .Call<std::string>("getName");
}

using NativeUtilsAndroidTest = Testing::JvmFixture;

// One row of the haptic table: a feedback type, the API level to simulate and the Java calls
// expected from the pair.
struct HapticCase {
    const char* name;
    FeedbackType type;
    std::int32_t apiLevel;
    Lines journal;  // after the vibrator lookup
};

class HapticFeedbackTest : public Testing::JvmFixture,
                           public ::testing::WithParamInterface<HapticCase> {};

TEST_P(HapticFeedbackTest, PlaysTheTypesPatternAsTheApiLevelAllows) {
    const HapticCase& c = GetParam();
    device.SetApiLevel(c.apiLevel);
    NativeUtils::HapticFeedback(c.type);
    // The vibrator lookup comes first in every case, so it is added here and the rows list only
    // what differs.
    Lines expected{"Activity#1.getSystemService(\"vibrator\")"};
    expected.insert(expected.end(), c.journal.begin(), c.journal.end());
    EXPECT_THAT(device.JournalLines(), ElementsAreArray(expected));
}

// The journal line for creating a single pulse. The -1 is Android's value for the default
// amplitude.
std::string oneShot(int ms) {
    return "android.os.VibrationEffect.createOneShot(" + std::to_string(ms) + "L, -1)";
}
// The journal line for playing an effect, with the effect's contents spelled out. A repeat of -1
// means that the pattern is played once.
std::string played(const std::string& timings, const std::string& amplitudes) {
    return "Vibrator#1.vibrate(VibrationEffect#1{timings=[" + timings + "], amplitudes=[" +
           amplitudes + "], repeat=-1})";
}

// From API level 26 a VibrationEffect is created and then played; the rows for 25 and 19 pass the
// same times straight to vibrate. In a waveform the times alternate between off and on: {0, 5,
// 100, 5} starts at once, pulses for 5 ms, rests for 100 ms and pulses again. The amplitudes
// follow that pattern, with 0 for each rest and -1 for each pulse. Single pulses take one number
// and no pattern.
INSTANTIATE_TEST_SUITE_P(
    ByTypeAndApiLevel, HapticFeedbackTest,
    ::testing::Values(
        HapticCase{"ImpactLight30", FeedbackType::ImpactLight, 30, {oneShot(1), played("1", "-1")}},
        HapticCase{
            "ImpactMedium30", FeedbackType::ImpactMedium, 30, {oneShot(5), played("5", "-1")}},
        HapticCase{
            "ImpactHeavy26", FeedbackType::ImpactHeavy, 26, {oneShot(10), played("10", "-1")}},
        HapticCase{"Selection30", FeedbackType::Selection, 30, {oneShot(1), played("1", "-1")}},
        HapticCase{"ImpactMedium25", FeedbackType::ImpactMedium, 25, {"Vibrator#1.vibrate(5L)"}},
        HapticCase{"ImpactHeavy19", FeedbackType::ImpactHeavy, 19, {"Vibrator#1.vibrate(10L)"}},
        HapticCase{"NotificationSuccess30",
                   FeedbackType::NotificationSuccess,
                   30,
                   {"android.os.VibrationEffect.createWaveform(long[]{0, 5, 100, 5}, -1)",
                    played("0, 5, 100, 5", "0, -1, 0, -1")}},
        HapticCase{"NotificationWarning30",
                   FeedbackType::NotificationWarning,
                   30,
                   {"android.os.VibrationEffect.createWaveform(long[]{0, 5, 200, 5}, -1)",
                    played("0, 5, 200, 5", "0, -1, 0, -1")}},
        HapticCase{"NotificationError30",
                   FeedbackType::NotificationError,
                   30,
                   {"android.os.VibrationEffect.createWaveform(long[]{0, 5, 50, 5, 50, 5}, -1)",
                    played("0, 5, 50, 5, 50, 5", "0, -1, 0, -1, 0, -1")}},
        HapticCase{"NotificationError25",
                   FeedbackType::NotificationError,
                   25,
                   {"Vibrator#1.vibrate(long[]{0, 5, 50, 5, 50, 5}, -1)"}},
        HapticCase{"NotificationSuccess25",
                   FeedbackType::NotificationSuccess,
                   25,
                   {"Vibrator#1.vibrate(long[]{0, 5, 100, 5}, -1)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The activity is cleared before the first call to Plugin(), which then picks the stub although a
// Java VM is running. The second call must not repeat the warning, so exactly one line is
// expected.
TEST_F(NativeUtilsAndroidTest, WithoutAnActivityTheStubIsTakenAndThatIsSaidOnce) {
    JavaObject::SetStatic(Engine::Java::kPlayerClassName, "currentActivity", nullptr);
    EXPECT_NE(dynamic_cast<NativeUtilsPlugin_Stub*>(&NativeUtils::Plugin()), nullptr);
    NativeUtils::Plugin();
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning),
              (Lines{"NativeUtils: a Java VM runs but the player has no current activity; "
                     "device calls go to NativeUtilsPlugin_Stub"}));
}

TEST_F(NativeUtilsAndroidTest, AnUnknownFeedbackTypePlaysNothing) {
    // Confirms that the Android plug-in is in use; with the stub, an empty journal would prove
    // nothing about the handling of the value.
    ASSERT_NE(dynamic_cast<NativeUtilsPlugin_Android*>(&NativeUtils::Plugin()), nullptr);
    EXPECT_TRUE(NativeUtils::IsHapticFeedbackSupported());
    // The value 42 lies outside the table above, and not even the vibrator lookup takes place for
    // it.
    NativeUtils::HapticFeedback(static_cast<FeedbackType>(42));
    EXPECT_TRUE(device.JournalLines().empty());
}

TEST_F(NativeUtilsAndroidTest, ScreenMetricsAreThePanelInScaledUnits) {
    // Sizes are pixels divided by the density: 1080 / 2.625 is about 411.43 and 2400 / 2.625 about
    // 914.29.
    device.SetDisplay(1080, 2400, 126, 2.625f, 2.625f, 420);
    EXPECT_NEAR(NativeUtils::GetWidth(), 411.43f, 0.01f);
    EXPECT_NEAR(NativeUtils::GetHeight(), 914.29f, 0.01f);
    EXPECT_FLOAT_EQ(NativeUtils::GetScale(), 2.625f);
    EXPECT_FLOAT_EQ(NativeUtils::GetSafeAreaTop(), 0.0f);
    EXPECT_FLOAT_EQ(NativeUtils::GetSafeAreaBottom(), 0.0f);
    const Lines metrics{
        "Activity#1.getWindowManager()", "SimulatedWindowManager#1.getDefaultDisplay()",
        "DisplayMetrics#3 = new android.util.DisplayMetrics()",
        "Display#1.getRealMetrics(DisplayMetrics#3{0x0, density=0.0, scaledDensity=0.0})"};
    const Lines journal = device.JournalLines();
    // Width, height and scale each cost four journal lines, 3 * 4 = 12, and the two safe-area
    // reads add none. The metrics object prints as zeros because the line shows it before the
    // display has filled it in.
    ASSERT_EQ(journal.size(), 12u) << "the metrics are fetched anew for each of the three";
    EXPECT_EQ(Lines(journal.begin(), journal.begin() + 4), metrics);

    // Before Android 4.2 there are only the app-area metrics (without the navigation bar).
    device.SetApiLevel(16);
    device.ClearJournal();
    // The 126 pixels of the navigation bar are missing here: (2400 - 126) / 2.625 is about 866.29.
    EXPECT_NEAR(NativeUtils::GetHeight(), 866.29f, 0.01f);
    EXPECT_THAT(device.JournalLines("getMetrics"),
                ElementsAre("Display#1.getMetrics(DisplayMetrics#6{0x0, density=0.0, "
                            "scaledDensity=0.0})"));
}

// Version and build number each fetch the package information anew, so the same three calls appear
// twice. The build number is an integer on the device and comes back as text.
TEST_F(NativeUtilsAndroidTest, VersionBuildNumberFoldersAndLanguageComeFromTheActivity) {
    device.SetPackage("com.example.stacks", "2.4.0", 42);
    EXPECT_EQ(NativeUtils::GetVersion(), "2.4.0");
    EXPECT_EQ(NativeUtils::GetBuildNumber(), "42");
    EXPECT_THAT(device.JournalLines(),
                ElementsAre("Activity#1.getPackageManager()", "Activity#1.getPackageName()",
                            "PackageManager#1.getPackageInfo(\"com.example.stacks\", 0)",
                            "Activity#1.getPackageManager()", "Activity#1.getPackageName()",
                            "PackageManager#1.getPackageInfo(\"com.example.stacks\", 0)"));
    // The path goes in with a detour through ".." and must come out in its plain form.
    device.Handle().Call("setDirectories", (data.Path() / "files" / ".." / "files").string(),
                         (data.Path() / "cache").string());
    EXPECT_EQ(NativeUtils::GetDataDirectory(), (data.Path() / "files").string());
    EXPECT_EQ(NativeUtils::GetCacheDirectory(), (data.Path() / "cache").string());
    // Only the language part of the tag is returned and the region is dropped.
    device.SetLanguage("pt-BR");
    EXPECT_EQ(NativeUtils::GetLanguage(), "pt");
}

TEST_F(NativeUtilsAndroidTest, TheReviewDialogsButtonsAnswerOnTheUiThread) {
    auto options = DefaultOptions();
    options.platform.packageIdentifier = "com.example.stacks";
    // The runtime is made again so that it carries the package identifier from which the listing
    // address is built.
    MakeRuntime(options);
    std::mutex mutex;
    Lines answers;
    // Runs on the UI thread while the test thread waits, hence the lock. Each answer also records
    // how many addresses were open at that moment, which reveals whether the listing or the
    // callback came first.
    const auto callback = [&](bool ok) {
        std::lock_guard lock(mutex);
        answers.push_back(std::string(ok ? "true" : "false") + " on " + javaThreadName() +
                          ", opened " +
                          std::to_string(Rt().GetPlatform().OpenedAddresses().size()));
    };

    NativeUtils::OpenReviewDialog("Enjoying Stacks?", "Rate us", "Rate", "Later", callback);
    device.AwaitIdle();  // the dialog is made on the UI thread
    EXPECT_THAT(
        device.JournalLines(),
        ElementsAre("Activity#1.runOnUiThread(proxy<java.lang.Runnable>)",
                    "AlertDialog$Builder#1 = new android.app.AlertDialog$Builder(Activity#1)",
                    "AlertDialog$Builder#1.setTitle(\"Enjoying Stacks?\")",
                    "AlertDialog$Builder#1.setMessage(\"Rate us\")",
                    "AlertDialog$Builder#1.setPositiveButton(\"Rate\", "
                    "proxy<android.content.DialogInterface$OnClickListener>)",
                    "AlertDialog$Builder#1.setNegativeButton(\"Later\", "
                    "proxy<android.content.DialogInterface$OnClickListener>)",
                    "AlertDialog$Builder#1.show()"));
    // The negative button answers false and opens nothing, so the count in the first answer is 0.
    device.PressDialogButton(Testing::Android::kButtonNegative);

    NativeUtils::OpenReviewDialog("Enjoying Stacks?", "Rate us", "Rate", "Later", callback);
    device.AwaitIdle();
    device.PressDialogButton(Testing::Android::kButtonPositive);

    // An empty callback is allowed. The press still opens the listing, which is why two addresses
    // are expected at the end although only one answer says true.
    NativeUtils::OpenReviewDialog("Enjoying Stacks?", "Rate us", "Rate", "Later", {});
    device.AwaitIdle();
    device.PressDialogButton(Testing::Android::kButtonPositive);

    // Taken before reading, because the answers were written on another thread.
    std::lock_guard lock(mutex);
    // The listing opens before the callback hears true.
    EXPECT_THAT(answers,
                ElementsAre("false on vantrel-ui, opened 0", "true on vantrel-ui, opened 1"));
    const std::string listing = "https://play.google.com/store/apps/details?id=com.example.stacks";
    EXPECT_EQ(Rt().GetPlatform().OpenedAddresses(), (Lines{listing, listing}));
}

// The button is created with a null listener, so no code of the app runs when it is pressed;
// Android closes the dialog by itself.
TEST_F(NativeUtilsAndroidTest, TheAlertHasOneOkButtonThatOnlyCloses) {
    NativeUtils::Alert("Offline", "Check your connection");
    device.AwaitIdle();
    EXPECT_THAT(
        device.JournalLines(),
        ElementsAre("Activity#1.runOnUiThread(proxy<java.lang.Runnable>)",
                    "AlertDialog$Builder#1 = new android.app.AlertDialog$Builder(Activity#1)",
                    "AlertDialog$Builder#1.setTitle(\"Offline\")",
                    "AlertDialog$Builder#1.setMessage(\"Check your connection\")",
                    "AlertDialog$Builder#1.setPositiveButton(\"OK\", null)",
                    "AlertDialog$Builder#1.show()"));
    const JavaObject dialog = device.ShowingDialog();
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_FALSE(dialog.Call<bool>("hasListener", Testing::Android::kButtonPositive));
    device.PressDialogButton(Testing::Android::kButtonPositive);
    EXPECT_TRUE(device.ShowingDialog().IsNull());
}

// The app id is percent-encoded before it goes into the query. Without that, the "&id=" inside
// "x&id=evil" would start a second parameter; encoded, the whole text stays one value. Web pages
// take the same route through the platform's opener, so the device journal stays empty.
TEST_F(NativeUtilsAndroidTest, PagesOpenThroughTheEnginesOpenerWithTheAppIdEncoded) {
    NativeUtils::ShowWebView("https://example.com/terms");
    NativeUtils::Plugin().OpenReview("com.example.stacks");
    NativeUtils::Plugin().OpenReview("x&id=evil");
    EXPECT_EQ(Rt().GetPlatform().OpenedAddresses(),
              (Lines{"https://example.com/terms",
                     "https://play.google.com/store/apps/details?id=com.example.stacks",
                     "https://play.google.com/store/apps/details?id=x%26id%3Devil"}));
    EXPECT_TRUE(device.JournalLines().empty()) << "no view is made inside the app";
}

}  // namespace
}  // namespace Vantrel
