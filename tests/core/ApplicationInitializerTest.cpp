#include "vantrel/core/startup/ApplicationInitializer.h"

#include <gtest/gtest.h>

#include "vantrel/core/startup/KitStartup.h"
#include "tests/common/RuntimeFixture.h"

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

}  // namespace
}  // namespace Vantrel
