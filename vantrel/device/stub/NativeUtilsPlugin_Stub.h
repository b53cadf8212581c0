#pragma once
// NativeUtilsPlugin_Stub: NativeUtils where there is no Java bridge, answered by the engine
// runtime (its folders, version, screen, language and address opener). Dialogs and haptics
// do nothing.

#include "vantrel/device/NativeUtilsPlugin.h"

namespace Vantrel {

class NativeUtilsPlugin_Stub final : public NativeUtilsPlugin {
public:
    std::string GetDataDirectory() override;
    std::string GetCacheDirectory() override;
    std::string GetVersion() override;
    std::string GetBuildNumber() override;
    float GetWidth() override;
    float GetHeight() override;
    float GetScale() override { return 1.0f; }
    float GetSafeAreaTop() override { return 0.0f; }
    float GetSafeAreaBottom() override { return 0.0f; }
    void ShowWebView(const std::string& url) override;
    std::string GetLanguage() override;
    void OpenReview(const std::string& appId) override;
    void OpenReviewDialog(const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&,
                          std::function<void(bool)>) override {}
    void Alert(const std::string&, const std::string&) override {}
    bool IsHapticFeedbackSupported() override { return false; }
    void HapticFeedback(FeedbackType) override {}
};

}  // namespace Vantrel
