/*
 * Forwards static device calls to a single plugin object shared by the whole process. The first
 * call of any kind picks the Android or the stub implementation, and later calls reuse it. Most
 * calls pass straight through; the two review calls also add the app's package identifier, taken
 * from the current runtime.
 */
#include "vantrel/device/NativeUtils.h"

#include <memory>
#include <mutex>

#include "vantrel/device/android/NativeUtilsPlugin_Android.h"
#include "vantrel/device/stub/NativeUtilsPlugin_Stub.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/base/Platform.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {

namespace {

NativeUtilsPlugin* makePlugin() {
    // The text passed along names the fallback, so it has to stay in step with the class returned
    // below.
    if (Engine::Java::TakesAndroidPlugin("NativeUtils",
                                         "device calls go to NativeUtilsPlugin_Stub"))
        return new NativeUtilsPlugin_Android();
    return new NativeUtilsPlugin_Stub();
}

}  // namespace

NativeUtilsPlugin& NativeUtils::Plugin() {
    // Initialisation of a local static runs once even if several threads arrive together. The
    // choice is final: a Java VM or activity that appears after the first call does not change the
    // plugin.
    static NativeUtilsPlugin* plugin = makePlugin();  // chosen once, never destroyed
    return *plugin;
}

std::string NativeUtils::GetDataDirectory() {
    return Plugin().GetDataDirectory();
}
std::string NativeUtils::GetCacheDirectory() {
    return Plugin().GetCacheDirectory();
}
std::string NativeUtils::GetVersion() {
    return Plugin().GetVersion();
}
std::string NativeUtils::GetBuildNumber() {
    return Plugin().GetBuildNumber();
}
float NativeUtils::GetWidth() {
    return Plugin().GetWidth();
}
float NativeUtils::GetHeight() {
    return Plugin().GetHeight();
}
float NativeUtils::GetScale() {
    return Plugin().GetScale();
}
float NativeUtils::GetSafeAreaTop() {
    return Plugin().GetSafeAreaTop();
}
float NativeUtils::GetSafeAreaBottom() {
    return Plugin().GetSafeAreaBottom();
}
void NativeUtils::ShowWebView(const std::string& url) {
    Plugin().ShowWebView(url);
}
std::string NativeUtils::GetLanguage() {
    return Plugin().GetLanguage();
}

void NativeUtils::OpenReview() {
    // The identifier is looked up on each call, so a runtime must exist here even when the plugin
    // was chosen long before.
    Plugin().OpenReview(Engine::Runtime::Require().GetPlatform().PackageIdentifier());
}

void NativeUtils::OpenReviewDialog(const std::string& title, const std::string& message,
                                   const std::string& okButton, const std::string& cancelButton,
                                   std::function<void(bool)> callback) {
    // The callback is moved on to the plugin and nothing is kept here, so whether and on which
    // thread it runs is up to the plugin.
    Plugin().OpenReviewDialog(Engine::Runtime::Require().GetPlatform().PackageIdentifier(), title,
                              message, okButton, cancelButton, std::move(callback));
}

void NativeUtils::Alert(const std::string& title, const std::string& message) {
    Plugin().Alert(title, message);
}

bool NativeUtils::IsHapticFeedbackSupported() {
    return Plugin().IsHapticFeedbackSupported();
}
void NativeUtils::HapticFeedback(FeedbackType type) {
    Plugin().HapticFeedback(type);
}

}  // namespace Vantrel
