/*
 * Gathers everything the embedded VM prints in one process-wide buffer and judges each test by the
 * part added since its fixture was built. The output hook given to the VM at start appends to the
 * buffer, JvmOutput cuts off what came before the mark, and JniWarnings filters the rest by line.
 * TearDown lets the device go idle before it reads failures and warnings, so that late callbacks
 * still count.
 */
#include "tests/java/JvmFixture.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <sstream>

namespace Vantrel::Testing {
namespace {

struct CapturedOutput {
    std::mutex mutex;
    std::string text;
};

// Never deleted, so a VM thread that prints while the process exits still finds a live mutex and
// buffer.
CapturedOutput& captured() {
    static auto* output = new CapturedOutput();
    return *output;
}

}  // namespace

void JvmFixture::StartJvm(const std::vector<std::filesystem::path>& extraClassPath) {
    if (Engine::Java::IsVmRunning())
        return;
    Engine::Java::EmbeddedVmOptions options;
    options.classPath = extraClassPath;
    options.jvmOptions = {"-Xcheck:jni", "-Xmx256m", "-XX:+UseSerialGC"};
    options.output = [](std::string_view text) {
        CapturedOutput& out = captured();
        {
            // The lock covers only the append; a slow stderr does not hold up readers of the
            // buffer.
            std::lock_guard lock(out.mutex);
            out.text.append(text);
        }
        std::fwrite(text.data(), 1, text.size(), stderr);
    };
    Android::SimulatedDevice::StartVm(std::move(options));
}

std::size_t JvmFixture::JvmOutputSize() {
    CapturedOutput& out = captured();
    std::lock_guard lock(out.mutex);
    return out.text.size();
}

std::string JvmFixture::JvmOutput() const {
    CapturedOutput& out = captured();
    std::lock_guard lock(out.mutex);
    // substr throws when its start lies past the end, hence the clamp.
    return out.text.substr(std::min(outputMark, out.text.size()));
}

std::vector<std::string> JvmFixture::JniWarnings() const {
    std::vector<std::string> warnings;
    std::istringstream lines(JvmOutput());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("WARNING in native method") != std::string::npos ||
            line.find("FATAL ERROR in native method") != std::string::npos ||
            line.find("WARNING: JNI local refs") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    return warnings;
}

void JvmFixture::TearDown() {
    // An exception from the wait becomes a test failure, so the checks below and the base TearDown
    // still run.
    try {
        device.AwaitIdle();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the simulated device did not become idle: " << e.what();
    }
    for (const std::string& failure : device.TakeFailures()) {
        ADD_FAILURE() << "a device thread threw (an app would have crashed): " << failure;
    }
    if (jniWarningsExpected) {
        EXPECT_FALSE(JniWarnings().empty()) << "the JNI warnings this test expected never came";
    } else {
        for (const std::string& warning : JniWarnings())
            ADD_FAILURE() << "JNI misuse: " << warning;
    }
    RuntimeFixture::TearDown();
}

}  // namespace Vantrel::Testing
