// JavaProxy: C++ objects implementing Java interfaces, called from Java threads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/java/BridgeFixture.h"

namespace Vantrel::Testing {
namespace {

using Engine::Java::JavaArguments;
using Engine::Java::JavaObject;
using Engine::Java::JavaProxy;
using Engine::Java::JavaValue;
using Engine::Java::ProxyLifetime;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Records what arrives from Java and reports the touch as handled. The calls are written on the UI
// thread without a lock, so a test may read them only after the touch has been delivered; the
// tests do so once Touch has returned.
class TouchListener final : public JavaProxy {
public:
    // The counter is borrowed and must outlive the listener. It is atomic because a listener kept
    // alive by Java may be destroyed on another thread than the test's.
    explicit TouchListener(ProxyLifetime lifetime = ProxyLifetime::KeptAliveByJava,
                           std::atomic<int>* destroyed = nullptr)
        : JavaProxy("android.view.View$OnTouchListener", lifetime), destroyed(destroyed) {}
    ~TouchListener() override {
        if (destroyed)
            ++*destroyed;
    }

    std::vector<std::string> calls;  // "method on thread, first argument's class"
    // Set on the UI thread and compared on the test's thread, so the handle has to stay valid
    // outside the call and the thread it came from.
    JavaObject lastView;

protected:
    // Runs on whichever Java thread made the call, hence the recorded thread name. Get converts an
    // argument to the requested type, while At hands out the object as it is, enough here for its
    // class name.
    JavaValue Invoke(const std::string& method, const JavaArguments& args) override {
        JavaObject thread = JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread");
        lastView = args.Get<JavaObject>(0);
        calls.push_back(method + " on " + thread.Call<std::string>("getName") + ", " +
                        lastView.ClassName() + ", " + args.At(1).ClassName());
        // Becomes the Java boolean that device.Touch returns. The tests depend on it being true,
        // because the default for a proxy that is gone is false.
        return true;
    }

private:
    std::atomic<int>* destroyed;
};

using JavaProxyTest = BridgeFixture;

// Follows a touch the whole way: Java calls the interface on its UI thread, Invoke answers in C++,
// and the answer returns to Java as a boolean.
TEST_F(JavaProxyTest, AnswersAJavaThreadWithABoolean) {
    const JavaObject view("android.widget.FrameLayout", device.Activity());
    auto listener = std::make_shared<TouchListener>();
    // The shared pointer is passed directly; the bridge puts the proxy's Java object in its place.
    view.Call("setOnTouchListener", listener);
    // One Touch leads to two onTouch calls, which is why the same line is expected twice.
    EXPECT_TRUE(device.Touch(view, 1.0f, 2.0f));
    EXPECT_THAT(
        listener->calls,
        ElementsAre("onTouch on vantrel-ui, android.widget.FrameLayout, android.view.MotionEvent",
                    "onTouch on vantrel-ui, android.widget.FrameLayout, android.view.MotionEvent"));
    EXPECT_TRUE(listener->lastView.IsSameObject(view));
    EXPECT_THAT(
        device.JournalLines("setOnTouchListener"),
        ElementsAre("FrameLayout#1.setOnTouchListener(proxy<android.view.View$OnTouchListener>)"));
}

TEST_F(JavaProxyTest, OneJavaObjectPerProxyWhileJavaHoldsIt) {
    // Java compares listeners by identity, so asking for the Java object again must return the one
    // already in use. The handle named first keeps it in use for the whole test.
    auto listener = std::make_shared<TouchListener>();
    const JavaObject first = listener->JavaInstance();
    EXPECT_TRUE(first.IsSameObject(listener->JavaInstance()));
    EXPECT_TRUE(first.IsInstanceOf("android.view.View$OnTouchListener"));
    // Object's methods are answered in Java, without reaching Invoke.
    EXPECT_THAT(JavaObject::CallStatic<std::string>(kProbe, "identity", first),
                StartsWith("android.view.View$OnTouchListener@native-proxy-"));
    // Stays empty although the probe has just asked the proxy for its identity, so that answer did
    // not come from Invoke.
    EXPECT_TRUE(listener->calls.empty());
}

// Answers one value per return type; `nothing` counts its calls.
class Answers final : public JavaProxy {
public:
    Answers() : JavaProxy("com.vantrel.tests.BridgeProbe$Answers") {}
    int nothingCalls = 0;
    // Must be set before Java calls the proxy, since calling an empty std::function throws. It can
    // be replaced between calls, so one proxy serves many cases.
    std::function<JavaValue(const std::string&)> answer;

protected:
    JavaValue Invoke(const std::string& method, const JavaArguments&) override {
        // Counted before the answer is computed, so a call whose answer throws is counted too.
        if (method == "nothing")
            ++nothingCalls;
        return answer(method);
    }
};

// The probe's ask calls the interface's methods and joins their results into one line, so a single
// string shows the conversion for each return type.
TEST_F(JavaProxyTest, AnswersAreConvertedToTheReturnType) {
    auto answers = std::make_shared<Answers>();
    // The comments on the numbers mark widening, which is allowed as in Java: the int 4 becomes a
    // long, and the int 2 becomes the float printed as 2.0.
    answers->answer = [](const std::string& method) -> JavaValue {
        if (method == "flag")
            return true;
        if (method == "count")
            return 3;
        if (method == "big")
            return 4;  // an int widens to long
        if (method == "ratio")
            return 2;  // and to float
        if (method == "precise")
            return 0.25f;  // a float widens to double
        if (method == "text")
            return "h\xC3\xA9";
        if (method == "object")
            return JavaObject("java.lang.StringBuilder", "sb");
        return {};
    };
    EXPECT_EQ(JavaObject::CallStatic<std::string>(kProbe, "ask", answers),
              "true 3 4 2.0 0.25 h\xC3\xA9 sb");
    // The void method leaves nothing in the joined line, so a counter shows that it was called,
    // and just once.
    EXPECT_EQ(answers->nothingCalls, 1);

    // The proxy stays the same and only its answer changes, to an empty value for every method.
    // Primitives then become zero or false and references null.
    answers->answer = [](const std::string&) -> JavaValue { return {}; };
    EXPECT_EQ(JavaObject::CallStatic<std::string>(kProbe, "ask", answers),
              "false 0 0 0.0 0.0 null null")
        << "no answer is the return type's default";
}

// Each row makes the C++ side fail in its own way and gives the text of the exception that Java
// then holds. A plain C++ exception is wrapped in a NativeException naming the interface method
// and the C++ type.
TEST_F(JavaProxyTest, ExceptionsCrossTheBoundaryIntoJava) {
    auto answers = std::make_shared<Answers>();
    const std::pair<std::function<JavaValue(const std::string&)>, std::string> cases[] = {
        {[](const std::string&) -> JavaValue { throw std::runtime_error("no answer"); },
         "com.vantrel.engine.bridge.NativeException: "
         "com.vantrel.tests.BridgeProbe$Answers.nothing: "
         "std.runtime_error: no answer"},
        // A Java exception that C++ let through reaches Java as itself.
        {[](const std::string&) -> JavaValue {
             JavaObject::CallStatic(kProbe, "fail", "from Java");
             return {};
         },
         "java.lang.IllegalStateException: from Java"},
        {[](const std::string& method) -> JavaValue {
             // An int is not accepted for a boolean, although it widens to a long. The other
             // methods answer nothing, so this is the only failure in the row.
             return method == "flag" ? JavaValue(7) : JavaValue();
         },
         "com.vantrel.engine.bridge.NativeException: com.vantrel.tests.BridgeProbe$Answers.flag "
         "returns boolean, but the C++ proxy answered an int32_t"},
        {[](const std::string& method) -> JavaValue {
             // Object answers are checked against the declared return type too, so a Bundle does
             // not pass as a String.
             return method == "text" ? JavaValue(JavaObject("android.os.Bundle")) : JavaValue();
         },
         "com.vantrel.engine.bridge.NativeException: com.vantrel.tests.BridgeProbe$Answers.text "
         "returns java.lang.String, but the C++ proxy answered android.os.Bundle"},
    };
    // The probe calls "ask" on a Java thread through a Callable and reports what it threw.
    class Asker final : public JavaProxy {
    public:
        // Puts the failing call inside another proxy, so the exception travels from C++ into Java,
        // back through this C++ code and into Java again.
        explicit Asker(std::shared_ptr<Answers> answers)
            : JavaProxy("java.util.concurrent.Callable"), answers(std::move(answers)) {}

    protected:
        JavaValue Invoke(const std::string&, const JavaArguments&) override {
            // Nothing is caught here. The Java exception raised by ask passes through and arrives
            // as itself, which is why the expected texts show one NativeException and not one
            // inside another.
            return JavaObject::CallStatic<JavaObject>(kProbe, "ask", answers);
        }

    private:
        std::shared_ptr<Answers> answers;
    };
    auto asker = std::make_shared<Asker>(answers);
    for (const auto& [answer, expected] : cases) {
        // The asker shares ownership of the same answers object, so replacing the function here is
        // enough for the next round.
        answers->answer = answer;
        EXPECT_EQ(JavaObject::CallStatic<JavaObject>(kProbe, "callOnJavaThread", asker).ToString(),
                  expected);
    }
}

// A proxy that implements only an interface's abstract methods: Java's default methods run
// their own bodies on it, calling back into the proxy.
class IntegerComparator final : public JavaProxy {
public:
    IntegerComparator() : JavaProxy("java.util.Comparator") {}

protected:
    // An empty answer to any other method lets Java run that method's default body. Returning a
    // value for an unknown name would take the place of that body.
    JavaValue Invoke(const std::string& method, const JavaArguments& args) override {
        if (method != "compare")
            return {};
        // Comparator is generic, so its arguments arrive as Integer objects and have to be unboxed
        // by a Java call.
        const auto a = args.At(0).Call<std::int32_t>("intValue");
        const auto b = args.At(1).Call<std::int32_t>("intValue");
        // Comparing instead of subtracting keeps the sign right at the ends of the range, where a
        // difference could overflow.
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};

class CountingIterator final : public JavaProxy {
public:
    explicit CountingIterator(int count) : JavaProxy("java.util.Iterator"), left(count) {}

protected:
    JavaValue Invoke(const std::string& method, const JavaArguments&) override {
        if (method == "hasNext")
            return left > 0;
        // The value is taken before the count goes down: a count of 3 gives 30, 20 and 10, after
        // which hasNext is false. The int is boxed, since next returns an object.
        if (method == "next")
            return left-- * 10;
        return {};
    }

private:
    // Atomic because Java decides on which thread the iterator is called.
    std::atomic<int> left;
};

TEST_F(JavaProxyTest, DefaultMethodsRunTheirBodiesWhenTheCppSideAnswersNothing) {
    // The comparator needs objects, so the ints are boxed through Integer.valueOf.
    const auto integer = [](int v) {
        return JavaObject::CallStatic<JavaObject>("java.lang.Integer", "valueOf", v);
    };
    auto comparator = std::make_shared<IntegerComparator>();
    // Nothing in C++ answers reversed, so Java's default body builds a comparator that calls back
    // into this proxy with the arguments swapped.
    const JavaObject reversed = comparator->JavaInstance().Call<JavaObject>("reversed");
    ASSERT_FALSE(reversed.IsNull());
    EXPECT_GT(reversed.Call<std::int32_t>("compare", integer(1), integer(2)), 0);
    EXPECT_LT(reversed.Call<std::int32_t>("compare", integer(5), integer(2)), 0);

    // A stream of a C++ iterator walks it through the default forEachRemaining.
    const JavaObject spliterator = JavaObject::CallStatic<JavaObject>(
        "java.util.Spliterators", "spliteratorUnknownSize",
        std::make_shared<CountingIterator>(3)->JavaInstance(), 0);
    const JavaObject stream = JavaObject::CallStatic<JavaObject>("java.util.stream.StreamSupport",
                                                                 "stream", spliterator, false);
    // The size was declared unknown, so the stream has to walk the iterator to count its three
    // elements.
    EXPECT_EQ(stream.Call<std::int64_t>("count"), 3);

    // Iterator.remove's default body throws, as it does for any Java iterator.
    auto iterator = std::make_shared<CountingIterator>(1);
    const auto [javaClass, message] = JavaFailure([&] { iterator->JavaInstance().Call("remove"); });
    EXPECT_EQ(javaClass, "java.lang.UnsupportedOperationException") << message;

    // Once the C++ side is disconnected, a default method answers the type's default too.
    const JavaObject held = comparator->JavaInstance();
    // The Java object is fetched before this line because JavaInstance throws once the proxy is
    // disconnected.
    comparator->Disconnect();
    EXPECT_TRUE(held.Call<JavaObject>("reversed").IsNull());
}

// The C++ side can go in two ways: its owner lets go of it, or it is disconnected while Java still
// has the listener. In both cases the view keeps its Java listener, and a later touch must be
// answered without reaching a destroyed object.
TEST_F(JavaProxyTest, ACallAfterTheCppSideIsGoneAnswersTheDefault) {
    std::atomic<int> destroyed{0};
    for (const bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect ? "disconnected" : "owner released it");
        const JavaObject view("android.widget.FrameLayout", device.Activity());
        auto listener = std::make_shared<TouchListener>(
            disconnect ? ProxyLifetime::KeptAliveByJava : ProxyLifetime::OwnedByCpp, &destroyed);
        view.Call("setOnTouchListener", listener);
        // Shows that the listener works first; otherwise the false below could simply mean that it
        // was never attached.
        ASSERT_TRUE(device.Touch(view));
        if (disconnect) {
            listener->Disconnect();
            EXPECT_THROW(listener->JavaInstance(), std::logic_error);
        }
        // Drops the last owner in both rounds. In the first the proxy belongs to C++ alone, and in
        // the second Disconnect has ended Java's share.
        listener.reset();
        EXPECT_FALSE(device.Touch(view));
    }
    // One destruction per round, and without a garbage collection, so neither listener was still
    // held by Java.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(JavaProxyTest, JavaKeepsAForgottenProxyAliveUntilItIsCollected) {
    std::atomic<int> destroyed{0};
    const JavaObject view("android.widget.FrameLayout", device.Activity());
    // The only C++ owner is this temporary. Once the statement ends, the listener lives through
    // the view's reference to its Java object.
    view.Call("setOnTouchListener",
              std::make_shared<TouchListener>(ProxyLifetime::KeptAliveByJava, &destroyed));
    // The view still refers to the listener, so this collection must not take it; the touch and
    // the zero count confirm that.
    JavaObject::CallStatic("java.lang.System", "gc");
    EXPECT_TRUE(device.Touch(view));
    EXPECT_EQ(destroyed, 0);

    view.Call("setOnTouchListener", nullptr);
    device.ClearJournal();  // the journal holds every argument it recorded
    // System.gc is a request, and the C++ side may be released some time after it. The loop
    // therefore asks again every 20 ms and gives up after 20 seconds instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (destroyed == 0 && std::chrono::steady_clock::now() < deadline) {
        JavaObject::CallStatic("java.lang.System", "gc");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Exactly one: zero would be a leak and two a double destruction.
    EXPECT_EQ(destroyed, 1) << "the proxy's C++ side outlived its collected Java side";
}

TEST_F(JavaProxyTest, AProxyMustBeSharedOwned) {
    // An object on the stack has no shared owner, so Java could not keep it alive. The failure
    // comes when its Java object is asked for, not on construction.
    TouchListener onTheStack;
    EXPECT_THROW(onTheStack.JavaInstance(), std::logic_error);
}

TEST_F(JavaProxyTest, ArgumentsUnboxWithTypeChecks) {
    class Recorder final : public JavaProxy {
    public:
        Recorder() : JavaProxy("android.content.DialogInterface$OnClickListener") {}
        std::vector<std::string> seen;

    protected:
        // The button number is the second argument, boxed by Java, and Get unboxes it. Another
        // type is refused, even a 64-bit integer into which the value would fit. With two
        // arguments the valid positions are 0 and 1, so At(2) is out of range. The expected
        // exceptions are caught here, and the call still returns to Java normally.
        JavaValue Invoke(const std::string& method, const JavaArguments& args) override {
            seen.push_back(method + " " + std::to_string(args.Get<std::int32_t>(1)));
            EXPECT_THROW(args.Get<std::string>(1), std::invalid_argument);
            EXPECT_THROW(args.Get<std::int64_t>(1), std::invalid_argument);
            EXPECT_THROW(args.At(2), std::out_of_range);
            return {};
        }
    };
    auto recorder = std::make_shared<Recorder>();
    JavaObject builder("android.app.AlertDialog$Builder", device.Activity());
    builder.Call<JavaObject>("setNegativeButton", "No", recorder);
    // The runnable uses builder by reference and runs later on the UI thread, so the test has to
    // wait for it before builder goes away.
    device.Activity().Call("runOnUiThread",
                           Engine::Java::MakeRunnable([&] { builder.Call<JavaObject>("show"); }));
    // The dialog must be showing before its button can be pressed.
    device.AwaitIdle();
    device.PressDialogButton(Android::kButtonNegative);
    // Android's constant for the negative button is -2.
    EXPECT_THAT(recorder->seen, ElementsAre("onClick -2"));
}

// Each runnable notes its number and its thread, so the list shows both the order and that all of
// them ran on the UI thread.
TEST_F(JavaProxyTest, RunnablesRunOnTheUiThreadInOrder) {
    std::vector<std::string> ran;
    std::mutex mutex;
    const JavaObject activity = Engine::Java::CurrentActivity();
    for (int i = 0; i < 5; ++i) {
        // The number i is copied because the runnable may run after the loop has moved on. The
        // list and the mutex are used by reference and stay valid, since the test waits for the UI
        // thread before it ends.
        activity.Call(
            "runOnUiThread", Engine::Java::MakeRunnable([&, i] {
                const auto thread =
                    JavaObject::CallStatic<JavaObject>("java.lang.Thread", "currentThread");
                std::lock_guard lock(mutex);
                ran.push_back(std::to_string(i) + " " + thread.Call<std::string>("getName"));
            }));
    }
    // After this no runnable is left to write to the list, so it is read without the lock.
    device.AwaitIdle();
    EXPECT_THAT(ran, ElementsAre("0 vantrel-ui", "1 vantrel-ui", "2 vantrel-ui", "3 vantrel-ui",
                                 "4 vantrel-ui"));
    EXPECT_EQ(device.JournalLines("runOnUiThread").size(), 5u);
}

}  // namespace
}  // namespace Vantrel::Testing
