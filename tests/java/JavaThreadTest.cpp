// The bridge on threads that are not Java threads, and in long loops under -Xcheck:jni.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/java/BridgeFixture.h"

namespace Vantrel::Testing {
namespace {

using Engine::Java::JavaObject;
using ::testing::Contains;
using ::testing::HasSubstr;

using JavaThreadTest = BridgeFixture;

// The reference taken inside the lambda is stored in a variable outside it, so the Java Thread
// object can still be questioned after the native thread that it stands for has gone.
TEST_F(JavaThreadTest, ANativeThreadIsAttachedOnFirstUseAndDetachedWhenItEnds) {
    JavaObject javaThread;
    std::string name;
    bool daemon = false;
    std::thread native([&] {
        JavaObject bundle("android.os.Bundle");
        bundle.Call("putInt", "n", 1);
        javaThread = JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread");
        name = javaThread.Call<std::string>("getName");
        daemon = javaThread.Call<bool>("isDaemon");
    });
    // The detach has to happen as part of the thread's own exit, before join returns. Asking
    // isAlive any earlier would race with that exit.
    native.join();
    EXPECT_TRUE(daemon) << "an attached native thread must not keep the VM alive";
    EXPECT_FALSE(javaThread.Call<bool>("isAlive")) << name << " is still attached";
    // The newest journal entry must carry the native thread's Java name. The isAlive call just
    // above ran on the test's thread, so this also relies on such plain Thread calls adding no
    // entry of their own.
    EXPECT_EQ(device.Journal().back().thread, name);
}

TEST_F(JavaThreadTest, ThreadsShareTheCachesSafely) {
    constexpr int kThreads = 6;
    constexpr int kCalls = 2000;
    // Workers only count mismatches; the single assertion runs on the test's thread once all of
    // them are joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // Different threads resolve the same members at the same time, then hit the cache.
                if (JavaObject::CallStatic<std::int32_t>(kProbe, "twice", i) != 2 * i)
                    ++wrong;
                // Each thread boxes its own range of numbers: thread 2 at i = 5 expects 2 * 2000 +
                // 5 = 4005, a value no other thread uses. An object or result mixed up between
                // threads therefore shows as a wrong number.
                const JavaObject boxed = JavaObject::CallStatic<JavaObject>(
                    "java.lang.Integer", "valueOf", t * kCalls + i);
                if (boxed.Call<std::int32_t>("intValue") != t * kCalls + i)
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(JavaThreadTest, AHundredThousandCallsUnderCheckJniLeaveNoWarning) {
    const auto arguments = JavaObject::CallStatic<JavaObject>(
                               "java.lang.management.ManagementFactory", "getRuntimeMXBean")
                               .Call<JavaObject>("getInputArguments")
                               .Call<std::vector<std::string>>("toArray");
    ASSERT_THAT(arguments, Contains("-Xcheck:jni"))
        << "the check must be on for this test to mean anything";

    const JavaObject builder("java.lang.StringBuilder");
    std::int64_t total = 0;
    for (int i = 0; i < 100000; ++i) {
        // Strings in and out, objects in and out: each call makes local references.
        const std::string text =
            JavaObject::CallStatic<std::string>("java.lang.String", "valueOf", i);
        const JavaObject boxed = JavaObject::CallStatic<JavaObject>("java.lang.Long", "valueOf",
                                                                    static_cast<std::int64_t>(i));
        total += boxed.Call<std::int64_t>("longValue") + static_cast<std::int64_t>(text.size());
        if (i % 1000 == 0)
            builder.Call<JavaObject>("append", text);
    }
    // The first term is the sum of 0 to 99999, which is 4999950000 and needs 64 bits. The second
    // is the digits of all the texts: 10 * 1 + 90 * 2 + 900 * 3 + 9000 * 4 + 90000 * 5 = 488890.
    EXPECT_EQ(total, std::int64_t{100000} * 99999 / 2 + 488890);
    EXPECT_THAT(JniWarnings(), ::testing::IsEmpty());
    EXPECT_THAT(JvmOutput(), ::testing::Not(HasSubstr("WARNING in native method")));
}

TEST_F(JavaThreadTest, TheWarningCheckCatchesJniMisuse) {
    // Proof that the fixture's check can fail: more local references than the frame declared.
    JNIEnv* env = Engine::Java::CurrentEnv();
    // The frame promises room for one local reference, and the loop then creates 40 without
    // deleting any. Popping the frame releases them all, so the excess does not outlive this test.
    ASSERT_EQ(env->PushLocalFrame(1), 0);
    for (int i = 0; i < 40; ++i)
        env->NewStringUTF("leak");
    env->PopLocalFrame(nullptr);
    EXPECT_THAT(JniWarnings(), ::testing::Not(::testing::IsEmpty()));
    ExpectJniWarnings();  // the warning was the point here
}

}  // namespace
}  // namespace Vantrel::Testing
