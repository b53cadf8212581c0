#pragma once
/// @class Vantrel::NativeUtilsPlugin
/// NativeUtilsPlugin: the platform side of NativeUtils; one implementation per platform.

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

    virtual std::string GetDataDirectory() = 0;
    virtual std::string GetCacheDirectory() = 0;
    virtual std::string GetVersion() = 0;
    virtual std::string GetBuildNumber() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual float GetScale() = 0;
    virtual float GetSafeAreaTop() = 0;
    virtual float GetSafeAreaBottom() = 0;
    virtual void ShowWebView(const std::string& url) = 0;
    virtual std::string GetLanguage() = 0;
    virtual void OpenReview(const std::string& appId) = 0;
    virtual void OpenReviewDialog(const std::string& appId, const std::string& title,
                                  const std::string& message, const std::string& okButton,
                                  const std::string& cancelButton,
                                  std::function<void(bool)> callback) = 0;
    virtual void Alert(const std::string& title, const std::string& message) = 0;
    virtual bool IsHapticFeedbackSupported() = 0;
    virtual void HapticFeedback(FeedbackType type) = 0;
};

}  // namespace Vantrel
