/*
 * Calls Android framework classes by name through the Java bridge to answer device queries, show
 * dialogs and vibrate; web and store addresses go to the engine's platform instead. Queries and
 * vibrations run on the calling thread. A dialog's texts and callback are copied into a step
 * posted to the UI thread, and a pressed button comes back there through AndroidOnClickListener.
 * The API level decides how screen metrics are read and how a vibration is requested.
 */
#include "vantrel/device/android/NativeUtilsPlugin_Android.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "vantrel/device/StoreListing.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/base/Platform.h"
#include "vantrel/engine/java/JavaArguments.h"
#include "vantrel/engine/java/JavaRunnable.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {

using Engine::Java::JavaObject;

namespace {

// Android 8 (API 26) brought VibrationEffect; older devices take durations and patterns.
constexpr std::int32_t kVibrationEffectApi = 26;
// Android 4.2 (API 17) brought the real (whole-panel) display metrics.
constexpr std::int32_t kRealMetricsApi = 17;

// Runs on the caller's thread for OpenReview, but on Android's UI thread for the review dialog's
// positive button.
void openStoreListing(const std::string& appId) {
    Engine::Runtime::Require().GetPlatform().OpenAddress(StoreListing::AddressOf(appId));
}

// Android builds a dialog only on a thread with a looper, which the game's thread is not: the
// dialog is built and shown on the UI thread, after the call has returned. What fails there is
// logged; thrown back into Android it would end the app.
void onUiThread(const JavaObject& activity, const char* what, std::function<void()> step) {
    // The runnable keeps `what` as a bare pointer and reads it later, so callers must pass text
    // that outlives the call, such as a string literal.
    activity.Call("runOnUiThread", Engine::Java::MakeRunnable([what, step = std::move(step)] {
                      try {
                          step();
                      } catch (const std::exception& e) {
                          Engine::EngineLog::Error(std::string("NativeUtilsPlugin_Android: ") +
                                                   what + " failed: " + e.what());
                      } catch (...) {
                          Engine::EngineLog::Error(std::string("NativeUtilsPlugin_Android: ") +
                                                   what + " failed: unknown exception");
                      }
                  }));
}

}  // namespace

NativeUtilsPlugin_Android::AndroidOnClickListener::AndroidOnClickListener(
    std::function<void(std::int32_t)> action)
    : JavaProxy("android.content.DialogInterface$OnClickListener"), action(std::move(action)) {}

Engine::Java::JavaValue NativeUtilsPlugin_Android::AndroidOnClickListener::Invoke(
    const std::string& method, const Engine::Java::JavaArguments& args) {
    if (method == "onClick" && action) {
        // Runs on the UI thread: a failure thrown back into Android would end the app.
        try {
            // Android's onClick passes the dialog as argument 0 and the button as argument 1, for
            // example -1 for the positive button and -2 for the negative.
            action(args.Get<std::int32_t>(1));
        } catch (const std::exception& e) {
            Engine::EngineLog::Error(
                std::string("NativeUtilsPlugin_Android: a dialog button's action failed: ") +
                e.what());
        }
    }
    return {};
}

JavaObject NativeUtilsPlugin_Android::jCurrentActivity() {
    return Engine::Java::CurrentActivity();
}

std::int32_t NativeUtilsPlugin_Android::apiLevel() {
    return JavaObject::GetStatic<std::int32_t>("android.os.Build$VERSION", "SDK_INT");
}

JavaObject NativeUtilsPlugin_Android::getMetrics() {
    const auto display = jCurrentActivity()
                             .Call<JavaObject>("getWindowManager")
                             .Call<JavaObject>("getDefaultDisplay");
    // Android fills in an object the caller supplies, so an empty one is made first and returned
    // once filled.
    const JavaObject metrics("android.util.DisplayMetrics");
    // getMetrics can leave out system bars, so below API 17 the size may be smaller than the
    // panel.
    if (apiLevel() >= kRealMetricsApi) {
        display.Call("getRealMetrics", metrics);
    } else {
        display.Call("getMetrics", metrics);
    }
    return metrics;
}

JavaObject NativeUtilsPlugin_Android::packageInfo() {
    const JavaObject activity = jCurrentActivity();
    const auto packageManager = activity.Call<JavaObject>("getPackageManager");
    const auto packageName = activity.Call<std::string>("getPackageName");
    // Flags of 0 ask for the basic record, which already holds versionName and versionCode. The
    // int32_t matches Java's int parameter.
    return packageManager.Call<JavaObject>("getPackageInfo", packageName, std::int32_t{0});
}

std::string NativeUtilsPlugin_Android::GetDataDirectory() {
    return jCurrentActivity().Call<JavaObject>("getFilesDir").Call<std::string>("getCanonicalPath");
}

std::string NativeUtilsPlugin_Android::GetCacheDirectory() {
    return jCurrentActivity().Call<JavaObject>("getCacheDir").Call<std::string>("getCanonicalPath");
}

std::string NativeUtilsPlugin_Android::GetVersion() {
    return packageInfo().Get<std::string>("versionName");
}

std::string NativeUtilsPlugin_Android::GetBuildNumber() {
    return std::to_string(packageInfo().Get<std::int32_t>("versionCode"));
}

// Converts pixels to scaled units. scaledDensity follows the user's font size as well as the
// screen density, so 1080 pixels give 360 at 3.0 but about 313 at 3.45.
float NativeUtilsPlugin_Android::GetWidth() {
    const JavaObject metrics = getMetrics();
    return static_cast<float>(metrics.Get<std::int32_t>("widthPixels")) /
           metrics.Get<float>("scaledDensity");
}

// Must divide by the same field GetScale returns, so that height times scale gives pixels again:
// 2400 / 3.0 = 800.
float NativeUtilsPlugin_Android::GetHeight() {
    const JavaObject metrics = getMetrics();
    return static_cast<float>(metrics.Get<std::int32_t>("heightPixels")) /
           metrics.Get<float>("scaledDensity");
}

float NativeUtilsPlugin_Android::GetScale() {
    return getMetrics().Get<float>("scaledDensity");
}

void NativeUtilsPlugin_Android::ShowWebView(const std::string& url) {
    Engine::Runtime::Require().GetPlatform().OpenAddress(url);
}

// Gives the language alone, without the region: a default locale of en-US yields "en".
std::string NativeUtilsPlugin_Android::GetLanguage() {
    return JavaObject::CallStatic<JavaObject>("java.util.Locale", "getDefault")
        .Call<std::string>("getLanguage");
}

void NativeUtilsPlugin_Android::OpenReview(const std::string& appId) {
    openStoreListing(appId);
}

void NativeUtilsPlugin_Android::OpenReviewDialog(const std::string& appId, const std::string& title,
                                                 const std::string& message,
                                                 const std::string& okButton,
                                                 const std::string& cancelButton,
                                                 std::function<void(bool)> callback) {
    const JavaObject activity = jCurrentActivity();
    // The step runs later, so [=] copies the activity, the texts and the callback; references to
    // the caller's arguments could be dangling by then.
    onUiThread(activity, "the review dialog", [=] {
        const JavaObject builder("android.app.AlertDialog$Builder", activity);
        builder.Call("setTitle", title);
        builder.Call("setMessage", message);
        // Each button has its own listener, so the button number is ignored. If opening the
        // listing throws, callback(true) is skipped and Invoke logs the failure.
        builder.Call("setPositiveButton", okButton,
                     std::make_shared<AndroidOnClickListener>([appId, callback](std::int32_t) {
                         openStoreListing(appId);
                         if (callback)
                             callback(true);
                     }));
        // Just the two buttons report an answer: a dialog dismissed with the back key calls
        // neither listener, so callback may never run.
        builder.Call("setNegativeButton", cancelButton,
                     std::make_shared<AndroidOnClickListener>([callback](std::int32_t) {
                         if (callback)
                             callback(false);
                     }));
        builder.Call("show");
    });
}

void NativeUtilsPlugin_Android::Alert(const std::string& title, const std::string& message) {
    const JavaObject activity = jCurrentActivity();
    onUiThread(activity, "the alert", [=] {
        const JavaObject builder("android.app.AlertDialog$Builder", activity);
        builder.Call("setTitle", title);
        builder.Call("setMessage", message);
        builder.Call("setPositiveButton", "OK", nullptr);  // the button only closes the dialog
        builder.Call("show");
    });
}

JavaObject NativeUtilsPlugin_Android::vibrator() {
    const auto service =
        JavaObject::GetStatic<std::string>("android.content.Context", "VIBRATOR_SERVICE");
    return jCurrentActivity().Call<JavaObject>("getSystemService", service);
}

// Vibrates once for `time` milliseconds, kept 64-bit because both vibrate and createOneShot take a
// Java long.
void NativeUtilsPlugin_Android::hapticFeedbackImpact(std::int64_t time) {
    const JavaObject v = vibrator();
    if (apiLevel() < kVibrationEffectApi) {
        v.Call("vibrate", time);
        return;
    }
    // DEFAULT_AMPLITUDE leaves the strength to the device, so only the duration sets one impact
    // apart from another.
    const auto amplitude =
        JavaObject::GetStatic<std::int32_t>("android.os.VibrationEffect", "DEFAULT_AMPLITUDE");
    const auto effect = JavaObject::CallStatic<JavaObject>("android.os.VibrationEffect",
                                                           "createOneShot", time, amplitude);
    v.Call("vibrate", effect);
}

// The milliseconds in times alternate between pause and vibration, pause first: {0, 5, 100, 5}
// starts at once, vibrates 5, rests 100 and vibrates 5. The -1 on either path means play once,
// without repeating.
void NativeUtilsPlugin_Android::hapticFeedbackWave(const std::vector<std::int64_t>& times) {
    const JavaObject v = vibrator();
    if (apiLevel() < kVibrationEffectApi) {
        v.Call("vibrate", times, std::int32_t{-1});
        return;
    }
    const auto effect = JavaObject::CallStaticWithSignature<JavaObject>(
        "android.os.VibrationEffect", "createWaveform", "([JI)Landroid/os/VibrationEffect;", times,
        std::int32_t{-1});
    v.CallWithSignature("vibrate", "(Landroid/os/VibrationEffect;)V", effect);
}

// Impacts are single pulses of 1, 5 or 10 milliseconds; notifications are patterns told apart by
// their pauses and pulse count. A value outside the cases does nothing.
void NativeUtilsPlugin_Android::HapticFeedback(FeedbackType type) {
    switch (type) {
        case FeedbackType::ImpactLight:
        case FeedbackType::Selection:
            hapticFeedbackImpact(1);
            break;
        case FeedbackType::ImpactMedium:
            hapticFeedbackImpact(5);
            break;
        case FeedbackType::ImpactHeavy:
            hapticFeedbackImpact(10);
            break;
        case FeedbackType::NotificationSuccess:
            hapticFeedbackWave({0, 5, 100, 5});
            break;
        case FeedbackType::NotificationWarning:
            hapticFeedbackWave({0, 5, 200, 5});
            break;
        case FeedbackType::NotificationError:
            hapticFeedbackWave({0, 5, 50, 5, 50, 5});
            break;
    }
}

}  // namespace Vantrel
