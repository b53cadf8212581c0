#pragma once
/// @class Vantrel::NativeUtils
/// NativeUtils: device services for the game and the kit: storage folders, version and build
/// number, screen metrics, language, haptic feedback, the alert and review dialogs, and
/// opening a web page or the app's store listing. Every call goes to one plugin, chosen on
/// first use: NativeUtilsPlugin_Android when the runtime has a Java VM and an activity,
/// NativeUtilsPlugin_Stub otherwise.

#include <functional>
#include <string>

#include "vantrel/device/NativeUtilsPlugin.h"

namespace Vantrel {

class NativeUtils {
public:
    using FeedbackType = Vantrel::FeedbackType;

    NativeUtils() = delete;

    static std::string GetDataDirectory();
    static std::string GetCacheDirectory();
    static std::string GetVersion();
    static std::string GetBuildNumber();
    /// The display size in density-independent units (pixels on the stub).
    static float GetWidth();
    static float GetHeight();
    static float GetScale();
    static float GetSafeAreaTop();
    static float GetSafeAreaBottom();
    /// Opens url outside the app.
    static void ShowWebView(const std::string& url);
    static std::string GetLanguage();
    /// Opens the app's own store listing.
    static void OpenReview();
    /// Asks the user to review the app; the positive button opens the store listing. The
    /// callback gets the button pressed (true: positive), on the thread the platform
    /// delivers the press on.
    static void OpenReviewDialog(const std::string& title, const std::string& message,
                                 const std::string& okButton, const std::string& cancelButton,
                                 std::function<void(bool)> callback);
    static void Alert(const std::string& title, const std::string& message);
    static bool IsHapticFeedbackSupported();
    static void HapticFeedback(FeedbackType type);

    /// The plugin every call goes to.
    static NativeUtilsPlugin& Plugin();
};

}  // namespace Vantrel
