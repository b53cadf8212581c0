#pragma once
/// @class Vantrel::NativeUtils
/// NativeUtils: device services for the game and the kit: storage folders, version and build
/// number, screen metrics, language, haptic feedback, the alert and review dialogs, and
/// opening a web page or the app's store listing. Every call goes to one plugin, chosen on
/// first use: NativeUtilsPlugin_Android when the runtime has a Java VM and an activity,
/// NativeUtilsPlugin_Stub otherwise.
///
/// Threads: call from the main thread (the plugin is chosen once, on the first call from any
/// thread; the Android plugin reaches the device through the bridge on the calling thread).
/// The review dialog's callback comes on the Android UI thread; the stub never calls it.

#include <functional>
#include <string>

#include "vantrel/device/NativeUtilsPlugin.h"

namespace Vantrel {

class NativeUtils {
public:
    /// The haptic patterns (FeedbackType).
    using FeedbackType = Vantrel::FeedbackType;

    NativeUtils() = delete;

    /// The app's private files folder.
    static std::string GetDataDirectory();
    /// The app's cache folder.
    static std::string GetCacheDirectory();
    /// The app's version name ("1.4.2").
    static std::string GetVersion();
    /// The app's build number (Android's version code).
    static std::string GetBuildNumber();
    /// The display size in density-independent units (pixels on the stub).
    static float GetWidth();
    /// The display height, as GetWidth.
    static float GetHeight();
    /// Device pixels per density-independent unit (1 on the stub).
    static float GetScale();
    /// The top inset of the safe area (0 where the platform reports none).
    static float GetSafeAreaTop();
    /// The bottom inset of the safe area (0 where the platform reports none).
    static float GetSafeAreaBottom();
    /// Opens url outside the app.
    static void ShowWebView(const std::string& url);
    /// The device's language code ("en").
    static std::string GetLanguage();
    /// Opens the app's own store listing.
    static void OpenReview();
    /// Asks the user to review the app; the positive button opens the store listing. The
    /// callback gets the button pressed (true: positive), on the thread the platform
    /// delivers the press on. On Android the dialog is built and shown on the UI thread, after
    /// this call has returned (Android builds dialogs only there).
    static void OpenReviewDialog(const std::string& title, const std::string& message,
                                 const std::string& okButton, const std::string& cancelButton,
                                 std::function<void(bool)> callback);
    /// Shows a dialog with an OK button (nothing on the stub); on Android from the UI thread,
    /// after this call has returned.
    static void Alert(const std::string& title, const std::string& message);
    /// Whether HapticFeedback does anything on this device.
    static bool IsHapticFeedbackSupported();
    /// Plays a haptic pattern (nothing where unsupported).
    static void HapticFeedback(FeedbackType type);

    /// The plugin every call goes to.
    static NativeUtilsPlugin& Plugin();
};

}  // namespace Vantrel
