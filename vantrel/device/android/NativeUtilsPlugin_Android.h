#pragma once
// NativeUtilsPlugin_Android: NativeUtils through the Java bridge and the Android framework.
// It keeps nothing: the activity, the API level, the display metrics and the vibrator are
// looked up again on every call. Java failures reach the caller as JavaException.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vantrel/device/NativeUtilsPlugin.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/java/JavaProxy.h"

namespace Vantrel {

class NativeUtilsPlugin_Android final : public NativeUtilsPlugin {
public:
    // A dialog button's listener: told which button was pressed, on Android's UI thread.
    class AndroidOnClickListener final : public Engine::Java::JavaProxy {
    public:
        explicit AndroidOnClickListener(std::function<void(std::int32_t)> action);

    protected:
        Engine::Java::JavaValue Invoke(const std::string& method,
                                       const Engine::Java::JavaArguments& args) override;

    private:
        const std::function<void(std::int32_t)> action;
    };

    std::string GetDataDirectory() override;
    std::string GetCacheDirectory() override;
    std::string GetVersion() override;
    std::string GetBuildNumber() override;
    float GetWidth() override;
    float GetHeight() override;
    float GetScale() override;
    float GetSafeAreaTop() override { return 0.0f; }
    float GetSafeAreaBottom() override { return 0.0f; }
    void ShowWebView(const std::string& url) override;
    std::string GetLanguage() override;
    void OpenReview(const std::string& appId) override;
    void OpenReviewDialog(const std::string& appId, const std::string& title,
                          const std::string& message, const std::string& okButton,
                          const std::string& cancelButton,
                          std::function<void(bool)> callback) override;
    void Alert(const std::string& title, const std::string& message) override;
    bool IsHapticFeedbackSupported() override { return true; }
    void HapticFeedback(FeedbackType type) override;

private:
    static Engine::Java::JavaObject jCurrentActivity();
    static std::int32_t apiLevel();
    static Engine::Java::JavaObject getMetrics();
    static Engine::Java::JavaObject packageInfo();
    static Engine::Java::JavaObject vibrator();
    static void hapticFeedbackImpact(std::int64_t time);
    static void hapticFeedbackWave(const std::vector<std::int64_t>& times);
};

}  // namespace Vantrel
