#include "vantrel/core/startup/ApplicationInitializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "vantrel/ads/AdManager.h"
#include "vantrel/core/startup/KitStartup.h"

namespace Vantrel {
namespace {

class ApplicationInitializerTest : public Testing::RuntimeFixture {};

TEST_F(ApplicationInitializerTest, StartupSetsFramePacingAndSingleTouch) {
    auto options = DefaultOptions();
    options.startupHooks = KitStartupHooks();
    auto& rt = MakeRuntime(options);
    EXPECT_EQ(rt.Application().vSyncCount, 1);
    rt.Tick(0.016);  // the first frame runs the start-up hooks
    EXPECT_EQ(rt.Application().vSyncCount, 0);
    EXPECT_EQ(rt.Application().targetFrameRate, 60);
    EXPECT_FALSE(rt.Application().multiTouchEnabled);
}

// A kit started without its configuration keeps the process running and says, in the result
// and in the error log, which services could not start and why.
TEST_F(ApplicationInitializerTest, StartKitReportsWhatCouldNotStartWithoutAnAppConfig) {
    auto options = DefaultOptions();
    options.startupHooks = KitStartupHooks();
    auto& rt = MakeRuntime(options);
    const KitStartResult result = StartKit(rt);
    EXPECT_FALSE(result.Ok());
    std::vector<std::string> services;
    for (const ServiceFailure& f : result.failures) {
        services.push_back(f.service);
        EXPECT_NE(
            f.reason.find("AppConfig.json under the asset root " + options.assetRoot.string()),
            std::string::npos)
            << f;
    }
    // Consent is decided (as refused), so the ad manager tried to start and said why not.
    EXPECT_EQ(services, (std::vector<std::string>{"GDPRConsentManager", "AdManager"}));
    EXPECT_EQ(result.ToString().find("GDPRConsentManager: "), 0u) << result.ToString();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AdManager cannot start"));
    rt.Tick(0.016);
    EXPECT_FALSE(rt.HasQuit());
    // A second start runs nothing again and reports the same.
    EXPECT_EQ(StartKit(rt).failures, result.failures);
}

TEST_F(ApplicationInitializerTest, StartKitOnARuntimeWithoutTheKitsHooksSaysSo) {
    const KitStartResult result = StartKit(Rt());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].service, "ApplicationInitializer");
    EXPECT_NE(result.failures[0].reason.find("KitStartupHooks()"), std::string::npos);
    EXPECT_EQ(AdManager::Instance(), nullptr);
}

TEST_F(ApplicationInitializerTest, StartKitWithTheShippedConfigReportsNothing) {
    std::filesystem::copy(VANTREL_SAMPLE_ASSETS, DefaultOptions().assetRoot,
                          std::filesystem::copy_options::recursive);
    auto options = DefaultOptions();
    options.startupHooks = KitStartupHooks();
    const KitStartResult result = StartKit(MakeRuntime(options));
    EXPECT_TRUE(result.Ok()) << result.ToString();
    EXPECT_EQ(result.ToString(), "all services started");
}

}  // namespace
}  // namespace Vantrel
