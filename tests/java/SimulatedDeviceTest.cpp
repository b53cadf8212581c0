// The simulated device itself: its threads, its journal and the Android behaviour the kit's
// tests will lean on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/common/LogCapture.h"
#include "tests/java/BridgeFixture.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaRunnable.h"

namespace Vantrel::Testing {
namespace {

using Engine::Java::JavaObject;
using Engine::Java::MakeRunnable;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using SimulatedDeviceTest = BridgeFixture;

TEST_F(SimulatedDeviceTest, AwaitIdleWaitsForChainsAcrossSdkAndUiThreads) {
    // The name given here comes back inside the thread name: work posted to this SDK runs on
    // vantrel-sdk-applovin-1.
    const JavaObject sdk = device.Sdk("applovin");
    std::vector<std::string> order;
    // The notes come from two device threads, so the push into the shared vector needs a lock.
    std::mutex mutex;
    // Asks Java, not C++, which thread is running, so the recorded name is the one the simulated
    // device gave it.
    auto note = [&](const std::string& what) {
        const auto thread = JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread");
        std::lock_guard lock(mutex);
        order.push_back(what + " on " + thread.Call<std::string>("getName"));
    };
    // The runnables hold order and mutex by reference but sdk by copy. The locals must therefore
    // outlive the whole chain, which the AwaitIdle below ensures by blocking until its last step
    // has run.
    sdk.Call("post", MakeRunnable([&, sdk] {
                 note("callback");
                 device.Activity().Call(
                     "runOnUiThread", MakeRunnable([&, sdk] {
                         note("ui step");
                         sdk.Call("post", MakeRunnable([&] { note("second callback"); }));
                     }));
             }));
    // When this is called perhaps only the first step is queued; the UI step and the second
    // callback are posted by steps that run later. Waiting for the first queue alone would leave
    // order with one or two entries.
    device.AwaitIdle();
    // Read without the mutex, because no step of the chain is left to write to it.
    EXPECT_THAT(order, ElementsAre("callback on vantrel-sdk-applovin-1", "ui step on vantrel-ui",
                                   "second callback on vantrel-sdk-applovin-1"));
}

TEST_F(SimulatedDeviceTest, RunOnUiThreadRunsAtOnceOnTheUiThread) {
    std::vector<std::string> order;
    // Called from the test thread, so the outer runnable has to go over to the UI thread.
    device.Activity().Call("runOnUiThread", MakeRunnable([&] {
                               order.push_back("outer begins");
                               // Called while already on the UI thread, so it runs inline before
                               // the call returns. Were it queued instead, the order would be
                               // "outer begins", "outer ends", "inner".
                               device.Activity().Call("runOnUiThread", MakeRunnable([&] {
                                                          order.push_back("inner");
                                                      }));
                               order.push_back("outer ends");
                           }));
    device.AwaitIdle();
    EXPECT_THAT(order, ElementsAre("outer begins", "inner", "outer ends"));
}

TEST_F(SimulatedDeviceTest, WhatDeviceThreadsThrowIsKeptAsAFailure) {
    // The Java exception passes out through the C++ runnable on the UI thread. The test thread
    // does not see it thrown; it has to ask for it afterwards.
    device.Activity().Call("runOnUiThread", MakeRunnable([] {
                               JavaObject::CallStatic(kProbe, "fail", "crash on the UI thread");
                           }));
    device.AwaitIdle();
    const auto failures = device.TakeFailures();
    // Fatal on purpose: the next check indexes the first element, which an empty list does not
    // have.
    ASSERT_EQ(failures.size(), 1u);
    // A failure starts with the thread name, then the Java class and message. Matching a substring
    // leaves room for further text such as a stack trace.
    EXPECT_THAT(failures[0],
                HasSubstr("vantrel-ui: java.lang.IllegalStateException: crash on the UI thread"));
    // Taking the failures also clears them, so a second call finds none.
    EXPECT_TRUE(device.TakeFailures().empty());
}

TEST_F(SimulatedDeviceTest, WindowViewsMayOnlyBeTouchedOnTheUiThread) {
    const JavaObject activity = device.Activity();
    const JavaObject container("android.widget.FrameLayout", activity);
    container.Call("setVisibility", 8);  // not in the window yet: any thread may
    // A view is attached to the window on the UI thread; from then on the rule on threads applies
    // to the container.
    activity.Call("runOnUiThread", MakeRunnable([&] {
                      activity.Call(
                          "addContentView", container,
                          JavaObject("android.widget.FrameLayout$LayoutParams", -1, -2, 49));
                  }));
    device.AwaitIdle();
    const auto content = device.ContentViews();
    ASSERT_EQ(content.size(), 1u);
    EXPECT_TRUE(content[0].IsSameObject(container));
    // The same kind of call that passed above, from the same test thread, now fails because the
    // container has joined the window. JavaFailure hands back the class and message of the Java
    // exception.
    const auto [javaClass, message] = JavaFailure([&] { container.Call("setVisibility", 0); });
    EXPECT_EQ(javaClass, "android.view.ViewRootImpl$CalledFromWrongThreadException");
    EXPECT_EQ(message,
              "Only the original thread that created a view hierarchy can touch its views.");
    // Objects are written as simple class name and number. The layout parameters also show their
    // fields, so the constructor arguments -1, -2, 49 can be read back as width, height and
    // gravity.
    EXPECT_THAT(device.JournalLines("addContentView"),
                ElementsAre("Activity#1.addContentView(FrameLayout#1, FrameLayout$LayoutParams#1"
                            "{width=-1, height=-2, margins=[0, 0, 0, 0], gravity=49})"));
    // The index counts journal entries from the start of the test, so another journalled call
    // placed earlier would shift it.
    EXPECT_EQ(device.Journal()[3].thread, "vantrel-ui");
}

TEST_F(SimulatedDeviceTest, TheJournalRecordsCallsInOrderWithTypedArguments) {
    JavaObject bundle("android.os.Bundle");
    // The inner quotes check escaping: the journal must write them as \" inside its own quoted
    // string.
    bundle.Call("putString", "level", "1-2 \"boss\"");
    // The C++ type picks the Java type, and the journal shows it: a 64-bit integer ends in L, a
    // float in f, while an int or a double has no suffix.
    bundle.Call("putLong", "big", std::int64_t{5});
    bundle.Call("putFloat", "f", 1.5f);
    bundle.Call("putDouble", "time", 12.5);
    // A static call is journalled under the full class name, since there is no numbered instance
    // to name.
    JavaObject::CallStatic<JavaObject>("android.os.VibrationEffect", "createOneShot",
                                       std::int64_t{5}, -1);
    EXPECT_THAT(device.JournalLines(),
                ElementsAre("Bundle#1 = new android.os.Bundle()",
                            "Bundle#1.putString(\"level\", \"1-2 \\\"boss\\\"\")",
                            "Bundle#1.putLong(\"big\", 5L)", "Bundle#1.putFloat(\"f\", 1.5f)",
                            "Bundle#1.putDouble(\"time\", 12.5)",
                            "android.os.VibrationEffect.createOneShot(5L, -1)"));
    // The same calls as separate fields. Entry 0 is the constructor, so entry 1 is the putString,
    // and its arguments keep the quoting of the text lines.
    const auto entries = device.Journal();
    EXPECT_EQ(entries[1].className, "android.os.Bundle");
    EXPECT_EQ(entries[1].method, "putString");
    EXPECT_THAT(entries[1].args, ElementsAre("\"level\"", "\"1-2 \\\"boss\\\"\""));
}

TEST_F(SimulatedDeviceTest, ValuesAreThoseOfARealPhone) {
    const auto statics = [](const char* cls, const char* field) {
        return JavaObject::GetStatic<std::int32_t>(cls, field);
    };
    EXPECT_EQ(statics("android.view.View", "VISIBLE"), 0);
    EXPECT_EQ(statics("android.view.View", "GONE"), 8);
    EXPECT_EQ(statics("android.view.ViewGroup$LayoutParams", "WRAP_CONTENT"), -2);
    // On Android TOP is 48 and CENTER_HORIZONTAL is 1, which combine to 49; below, BOTTOM 80 and
    // RIGHT 5 give 85.
    EXPECT_EQ(statics("android.view.Gravity", "TOP") |
                  statics("android.view.Gravity", "CENTER_HORIZONTAL"),
              49);
    EXPECT_EQ(statics("android.view.Gravity", "BOTTOM") | statics("android.view.Gravity", "RIGHT"),
              85);
    EXPECT_EQ(statics("android.view.Gravity", "CENTER"), 17);
    // Opaque white is 0xFFFFFFFF, which a signed 32-bit Java int reads as -1.
    EXPECT_EQ(statics("android.graphics.Color", "WHITE"), -1);
    EXPECT_EQ(statics("android.os.VibrationEffect", "DEFAULT_AMPLITUDE"), -1);
    EXPECT_EQ(statics("android.os.Build$VERSION", "SDK_INT"), 30);
    // The level can change in mid-test, and the next read of SDK_INT must see it.
    device.SetApiLevel(25);
    EXPECT_EQ(statics("android.os.Build$VERSION", "SDK_INT"), 25);

    const JavaObject activity = device.Activity();
    const JavaObject metrics =
        activity.Call<JavaObject>("getResources").Call<JavaObject>("getDisplayMetrics");
    EXPECT_EQ(metrics.Get<std::int32_t>("widthPixels"), 1080);
    EXPECT_FLOAT_EQ(metrics.Get<float>("density"), 2.625f);
    // Unlike getDisplayMetrics, getRealMetrics returns nothing and fills the object its caller
    // made.
    const JavaObject real("android.util.DisplayMetrics");
    activity.Call<JavaObject>("getWindowManager")
        .Call<JavaObject>("getDefaultDisplay")
        .Call("getRealMetrics", real);
    EXPECT_EQ(real.Get<std::int32_t>("heightPixels"), 2400);
    // Agrees with the metrics above: 1080 pixels / 2.625 is 411.4, cut to 411.
    EXPECT_EQ(activity.Call<JavaObject>("getApplicationContext")
                  .Call<JavaObject>("getResources")
                  .Call<JavaObject>("getConfiguration")
                  .Get<std::int32_t>("smallestScreenWidthDp"),
              411);
    const JavaObject info =
        activity.Call<JavaObject>("getPackageManager")
            .Call<JavaObject>("getPackageInfo", activity.Call<std::string>("getPackageName"), 0);
    EXPECT_EQ(info.Get<std::string>("versionName"), "1.0.0");
    // Only the device's own package is found here; asking for another name must throw as the real
    // package manager does.
    EXPECT_EQ(JavaFailure([&] {
                  activity.Call<JavaObject>("getPackageManager")
                      .Call<JavaObject>("getPackageInfo", "other.app", 0);
              }).first,
              "android.content.pm.PackageManager$NameNotFoundException");
    EXPECT_EQ(JavaObject::CallStatic<JavaObject>("java.util.Locale", "getDefault")
                  .Call<std::string>("getLanguage"),
              "en");
}

TEST_F(SimulatedDeviceTest, DialogButtonsRunTheirListenersOnTheUiThread) {
    std::vector<std::string> clicks;
    // A C++ object standing in for a Java listener. Java's call arrives in Invoke with its
    // arguments by position: for onClick, 0 is the dialog and 1 the button number. It keeps a
    // reference to the caller's vector, which must outlive it.
    class Click final : public Engine::Java::JavaProxy {
    public:
        explicit Click(std::vector<std::string>& clicks)
            : JavaProxy("android.content.DialogInterface$OnClickListener"), clicks(clicks) {}

    protected:
        Engine::Java::JavaValue Invoke(const std::string&,
                                       const Engine::Java::JavaArguments& args) override {
            const auto thread =
                JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread");
            clicks.push_back(std::to_string(args.Get<std::int32_t>(1)) + " on " +
                             thread.Call<std::string>("getName"));
            // An empty value, as onClick returns void.
            return {};
        }

    private:
        std::vector<std::string>& clicks;
    };
    JavaObject builder("android.app.AlertDialog$Builder", device.Activity());
    builder.Call<JavaObject>("setTitle", "Rate us");
    builder.Call<JavaObject>("setPositiveButton", "OK", std::make_shared<Click>(clicks));
    builder.Call<JavaObject>("setNegativeButton", "Later", nullptr);
    // As on Android, a dialog is made only on the UI thread.
    EXPECT_EQ(JavaFailure([&] { builder.Call<JavaObject>("show"); }).first,
              "java.lang.RuntimeException");
    // The refused show must not leave a half-made dialog behind.
    EXPECT_TRUE(device.ShowingDialog().IsNull());
    device.Activity().Call("runOnUiThread",
                           Engine::Java::MakeRunnable([&] { builder.Call<JavaObject>("show"); }));
    device.AwaitIdle();
    const JavaObject dialog = device.ShowingDialog();
    // Stops here when nothing is showing, as the calls below need a dialog.
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog.Call<std::string>("title"), "Rate us");
    // The positive button is number -1 on Android, hence "-1" in the click. No AwaitIdle follows,
    // so the press has to return only after the listener has run.
    device.PressDialogButton(Android::kButtonPositive);
    EXPECT_THAT(clicks, ElementsAre("-1 on vantrel-ui"));
    EXPECT_TRUE(device.ShowingDialog().IsNull()) << "a pressed button closes the dialog";
    // The first press closed the dialog, so there is no button left to press and the device
    // throws.
    EXPECT_EQ(JavaFailure([&] { device.PressDialogButton(Android::kButtonNegative); }).first,
              "java.lang.IllegalStateException");
}

}  // namespace
}  // namespace Vantrel::Testing

namespace Vantrel::Testing {
namespace {

TEST_F(SimulatedDeviceTest, ModulesTakeTheAndroidPluginOnlyWithAnActivityAndSaySoOncePerModule) {
    LogCapture log;
    EXPECT_TRUE(Engine::Java::TakesAndroidPlugin("ModuleA", "A goes to its stub"));
    // Clearing the player's static field leaves the Java VM running, which separates "no activity"
    // from "no VM".
    JavaObject::SetStatic(Engine::Java::kPlayerClassName, "currentActivity", nullptr);
    EXPECT_FALSE(Engine::Java::TakesAndroidPlugin("ModuleA", "A goes to its stub"));
    // The repeat for ModuleA gets the same answer but must add no second warning.
    EXPECT_FALSE(Engine::Java::TakesAndroidPlugin("ModuleA", "A goes to its stub"));
    EXPECT_FALSE(Engine::Java::TakesAndroidPlugin("ModuleB", "B goes to its stub"));
    // Comparing the whole list shows three things at once: the accepted call logged no warning,
    // ModuleA warned once, and ModuleB still got its own. The second argument ends the message.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "ModuleA: a Java VM runs but the player has no current activity; A goes to "
                  "its stub",
                  "ModuleB: a Java VM runs but the player has no current activity; B goes to "
                  "its stub"}));
}

}  // namespace
}  // namespace Vantrel::Testing
