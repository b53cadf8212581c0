/*
 * Answers each query by asking the running engine's platform or screen afresh, with nothing
 * cached.
 */
#include "vantrel/device/stub/NativeUtilsPlugin_Stub.h"

#include "vantrel/device/StoreListing.h"
#include "vantrel/engine/base/Platform.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/render/Screen.h"

namespace Vantrel {

namespace {

// Looked up on each call, so no reference is kept that could outlast a runtime.
Engine::Platform& platform() {
    return Engine::Runtime::Require().GetPlatform();
}

}  // namespace

std::string NativeUtilsPlugin_Stub::GetDataDirectory() {
    return platform().DataDirectory().string();
}

std::string NativeUtilsPlugin_Stub::GetCacheDirectory() {
    return platform().CacheDirectory().string();
}

std::string NativeUtilsPlugin_Stub::GetVersion() {
    return platform().ApplicationVersion();
}

// Returns the same string as GetVersion, so the two cannot be told apart here.
std::string NativeUtilsPlugin_Stub::GetBuildNumber() {
    return platform().ApplicationVersion();
}

// The screen's own width, undivided, which agrees with the fixed GetScale of 1.0: 1280 stays
// 1280.0.
float NativeUtilsPlugin_Stub::GetWidth() {
    return static_cast<float>(Engine::Runtime::Require().GetScreen().Width());
}

float NativeUtilsPlugin_Stub::GetHeight() {
    return static_cast<float>(Engine::Runtime::Require().GetScreen().Height());
}

void NativeUtilsPlugin_Stub::ShowWebView(const std::string& url) {
    platform().OpenAddress(url);
}

std::string NativeUtilsPlugin_Stub::GetLanguage() {
    return platform().SystemLanguage();
}

void NativeUtilsPlugin_Stub::OpenReview(const std::string& appId) {
    platform().OpenAddress(StoreListing::AddressOf(appId));
}

}  // namespace Vantrel
