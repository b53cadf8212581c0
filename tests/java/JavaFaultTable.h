#pragma once
// Each Java call of a piece of kit code, failing in turn. `call` runs once cleanly; the
// simulated device's journal then lists every call it made into the doubles, and `call` runs
// again for each of them with that one call throwing (Journal.throwOn). A call made on this
// thread must surface as a JavaException (or, for code whose contract is a fallback answer,
// be logged); one made on a device thread (inside a listener or a UI step) must be logged
// there. Either way the same call works again at once (nothing was
// left pending); the JVM fixture's TearDown adds that no device thread threw and -Xcheck:jni
// stayed silent.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "vantrel/engine/java/Java.h"
#include "testing/simulated_device/SimulatedDevice.h"
#include "tests/common/LogCapture.h"

namespace Vantrel::Testing {

// What the code under test promises for a Java failure on the caller's thread.
enum class AtTheCall {
    Throws,  // a JavaException reaches the caller
    Logs,    // the code answers without one (its documented fallback) and logs the failure
};

// Returns how many Java calls were failed.
inline std::size_t FailEachJavaCall(const Android::SimulatedDevice& device, LogCapture& log,
                                    const std::function<void()>& call,
                                    AtTheCall atTheCall = AtTheCall::Throws) {
    using Engine::Java::JavaException;
    using Engine::Java::JavaObject;
    constexpr const char* journal = "com.vantrel.testing.android.Journal";

    const std::string here = JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread")
                                 .Call<std::string>("getName");
    device.ClearJournal();
    call();
    // "class.method" of each call, and whether it ran on this thread.
    std::map<std::string, bool> calls;
    for (const auto& entry : device.Journal()) {
        // The SDK calling the kit's own listeners is journaled too; only calls into the
        // doubles are faulted.
        if (entry.className.find("$Proxy") != std::string::npos)
            continue;
        calls.emplace(entry.className + "." + entry.method, entry.thread == here);
    }
    EXPECT_FALSE(calls.empty()) << "the code makes no Java call into the doubles";

    for (const auto& [javaCall, onThisThread] : calls) {
        SCOPED_TRACE(javaCall + " throws");
        log.Clear();
        JavaObject::CallStatic(journal, "throwOn", javaCall);
        bool thrown = false;
        try {
            call();
        } catch (const JavaException& e) {
            thrown = true;
            EXPECT_EQ(e.JavaClassName(), "com.vantrel.testing.android.InjectedFault");
            EXPECT_EQ(e.JavaMessage(), "injected fault in " + javaCall);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a JavaException: " << e.what();
        }
        JavaObject::CallStatic(journal, "clearThrows");
        if (onThisThread && atTheCall == AtTheCall::Throws) {
            EXPECT_TRUE(thrown) << "the failure did not reach the caller";
        } else {
            EXPECT_FALSE(thrown) << "the failure reached the caller";
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "injected fault in " + javaCall))
                << "the failure was not logged";
        }
        EXPECT_NO_THROW(call()) << "the same call failed again with nothing injected";
    }
    return calls.size();
}

}  // namespace Vantrel::Testing
