#pragma once
// JvmFixture: the fixture of every test that runs against the embedded JVM and the simulated
// Android device (CTest label `jvm`).
//
//   - Once per process (each test runs in a process of its own) it starts the VM with the
//     bridge jar, the device jar and -Xcheck:jni, and captures what the VM prints.
//   - Each test gets a fresh simulated device (`device`): a new activity as the engine
//     player's "currentActivity", an empty journal, API level 30.
//   - TearDown waits until the device's UI and SDK threads are idle, then fails the test on
//     anything those threads threw (an app would have crashed) and on any JNI warning the VM
//     printed (a misuse of JNI by the code under test).
//   - It is a RuntimeFixture too: Rt(), Tick() and `log` work as usual.
//
// Use it from a test folder's CMakeLists, inside if(VANTREL_WITH_JVM):
//   vantrel_test(mediation_tests SOURCES ... DEPS Vantrel::ads Vantrel::test_jvm LABELS jvm)
// and in the test:
//   class MyTest : public Vantrel::Testing::JvmFixture {};
//   TEST_F(MyTest, Shows) { ...; device.AwaitIdle(); EXPECT_EQ(device.JournalLines("show"), ...); }
// A fixture that needs more jars on the class path overrides SetUpTestSuite and calls
// StartJvm({jar, ...}) first.

#include <filesystem>
#include <string>
#include <vector>

#include "vantrel/engine/java/Java.h"
#include "testing/simulated_device/SimulatedDevice.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel::Testing {

class JvmFixture : public RuntimeFixture {
public:
    static void SetUpTestSuite() { StartJvm(); }

    // Starts the VM unless it runs; `extraClassPath` only counts for the first start.
    static void StartJvm(const std::vector<std::filesystem::path>& extraClassPath = {});

    // What the VM printed since this test began (all of it when called outside a test).
    std::string JvmOutput() const;
    // The lines of that output that report a misuse of JNI.
    std::vector<std::string> JniWarnings() const;

protected:
    void TearDown() override;
    // For a test that provokes JNI warnings on purpose: TearDown then requires them instead.
    void ExpectJniWarnings() { jniWarningsExpected = true; }

    Android::SimulatedDevice device = Android::SimulatedDevice::Install();

private:
    std::size_t outputMark = JvmOutputSize();
    bool jniWarningsExpected = false;

    static std::size_t JvmOutputSize();
};

}  // namespace Vantrel::Testing
