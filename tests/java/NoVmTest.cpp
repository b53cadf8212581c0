// Without a VM (every non-Android build without the embedded JVM, and the tsan preset) the
// bridge must say so clearly, and the kit's plugin choice must see "no activity".

#include <gtest/gtest.h>

#include "vantrel/engine/java/Java.h"

namespace Vantrel::Engine::Java {
namespace {

TEST(NoVmTest, TheKitSeesNoVmAndNoActivity) {
    EXPECT_FALSE(IsVmRunning());
    EXPECT_FALSE(HasCurrentActivity());
    EXPECT_EQ(Vm(), nullptr);
}

TEST(NoVmTest, CallsFailWithAClearError) {
    try {
        JavaObject::CallStatic<std::int32_t>("java.lang.Math", "abs", -1);
        FAIL() << "a call without a VM returned";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no Java VM is running"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(JavaObject("android.os.Bundle"), std::logic_error);
    EXPECT_THROW(CurrentEnv(), std::logic_error);
}

TEST(NoVmTest, StartingTheVmNeedsSupportAndTheBridgeJar) {
    EmbeddedVmOptions options;
    options.bridgeJar = "/nonexistent/vantrel-bridge.jar";
    if (HasEmbeddedVmSupport()) {
        EXPECT_THROW(StartEmbeddedVm(options), std::invalid_argument);
    } else {
        EXPECT_THROW(StartEmbeddedVm(options), std::runtime_error);
    }
    EXPECT_FALSE(IsVmRunning());
}

}  // namespace
}  // namespace Vantrel::Engine::Java
