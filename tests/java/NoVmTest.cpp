// Without a VM (every non-Android build without the embedded JVM, and the tsan preset) the
// bridge must say so clearly, and the kit's plugin choice must see "no activity".

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

// The JVM library is loaded only when a VM is started, from the place asked for; a program
// that starts none needs no JDK (this test binary does not link libjvm).
TEST(NoVmTest, AJvmLibraryThatCannotBeLoadedIsNamedInTheError) {
    if (!HasEmbeddedVmSupport())
        GTEST_SKIP() << "this build embeds no VM";
    EmbeddedVmOptions options;
    options.jvmLibrary = "/nonexistent/jdk/lib/server/libjvm.so";
    try {
        StartEmbeddedVm(options);
        FAIL() << "a VM started";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("/nonexistent/jdk/lib/server/libjvm.so"), std::string::npos) << what;
        EXPECT_NE(what.find("JAVA_HOME"), std::string::npos) << what;
    }
    EXPECT_FALSE(IsVmRunning());
}

}  // namespace
}  // namespace Vantrel::Engine::Java
