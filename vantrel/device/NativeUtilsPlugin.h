#pragma once
/// @class Vantrel::NativeUtilsPlugin
/// NativeUtilsPlugin: the platform side of NativeUtils; one implementation per platform. Its
/// members are called on the thread that called NativeUtils.

#include <cstdint>
#include <functional>
#include <string>

namespace Vantrel {

/// The haptic patterns the game can ask for.
enum class FeedbackType : std::int32_t {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
};

class NativeUtilsPlugin {
public:
    virtual ~NativeUtilsPlugin() = default;

    /// See NativeUtils::GetDataDirectory.
    virtual std::string GetDataDirectory() = 0;
    /// See NativeUtils::GetCacheDirectory.
    virtual std::string GetCacheDirectory() = 0;
    /// See NativeUtils::GetVersion.
    virtual std::string GetVersion() = 0;
    /// See NativeUtils::GetBuildNumber.
    virtual std::string GetBuildNumber() = 0;
    /// See NativeUtils::GetWidth.
    virtual float GetWidth() = 0;
    /// See NativeUtils::GetHeight.
    virtual float GetHeight() = 0;
    /// See NativeUtils::GetScale.
    virtual float GetScale() = 0;
    /// See NativeUtils::GetSafeAreaTop.
    virtual float GetSafeAreaTop() = 0;
    /// See NativeUtils::GetSafeAreaBottom.
    virtual float GetSafeAreaBottom() = 0;
    /// See NativeUtils::ShowWebView.
    virtual void ShowWebView(const std::string& url) = 0;
    /// See NativeUtils::GetLanguage.
    virtual std::string GetLanguage() = 0;
    /// Opens the store listing of `appId`.
    virtual void OpenReview(const std::string& appId) = 0;
    /// See NativeUtils::OpenReviewDialog; `appId` is the listing the positive button opens.
    virtual void OpenReviewDialog(const std::string& appId, const std::string& title,
                                  const std::string& message, const std::string& okButton,
                                  const std::string& cancelButton,
                                  std::function<void(bool)> callback) = 0;
    /// See NativeUtils::Alert.
    virtual void Alert(const std::string& title, const std::string& message) = 0;
    /// See NativeUtils::IsHapticFeedbackSupported.
    virtual bool IsHapticFeedbackSupported() = 0;
    /// See NativeUtils::HapticFeedback.
    virtual void HapticFeedback(FeedbackType type) = 0;
};

}  // namespace Vantrel
