#pragma once
// The bridge tests' fixture: the JVM fixture with the probe classes on the class path.

#include "tests/java/JvmFixture.h"

namespace Vantrel::Testing {

inline constexpr const char* kProbe = "com.vantrel.tests.BridgeProbe";

class BridgeFixture : public JvmFixture {
public:
    static void SetUpTestSuite() { StartJvm({VANTREL_BRIDGE_PROBE_JAR}); }
};

// The Java class name and message of the JavaException that `call` throws.
template <class F>
std::pair<std::string, std::string> JavaFailure(F&& call) {
    try {
        call();
    } catch (const Engine::Java::JavaException& e) {
        return {e.JavaClassName(), e.JavaMessage()};
    }
    return {"(nothing thrown)", ""};
}

}  // namespace Vantrel::Testing
