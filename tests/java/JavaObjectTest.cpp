// JavaObject against real Java classes: the device's doubles and the probe.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/java/BridgeFixture.h"

namespace Vantrel::Testing {
namespace {

using Engine::Java::JavaException;
using Engine::Java::JavaObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using JavaObjectTest = BridgeFixture;

// Each put call takes its Java overload from the C++ argument types, and the template argument of
// Call says what the matching getter's result becomes. A value has to survive both directions to
// pass, so one wrong conversion on either side shows up here.
TEST_F(JavaObjectTest, ConstructsCallsAndReadsFields) {
    JavaObject bundle("android.os.Bundle");
    EXPECT_EQ(bundle.ClassName(), "android.os.Bundle");
    bundle.Call("putInt", "quantity", 1);
    // 2^40 does not fit in 32 bits and its low half is zero, so a value cut to an int on the way
    // would come back as 0.
    bundle.Call("putLong", "big", std::int64_t{1} << 40);
    bundle.Call("putDouble", "price", 0.99);
    bundle.Call("putString", "currency", std::string("EUR"));
    bundle.Call("putBoolean", "first", true);
    EXPECT_EQ(bundle.Call<std::int32_t>("getInt", "quantity"), 1);
    EXPECT_EQ(bundle.Call<std::int64_t>("getLong", "big"), std::int64_t{1} << 40);
    // The tolerance is a few units in the last place. A trip through float would give about
    // 0.9900000095 and fail.
    EXPECT_DOUBLE_EQ(bundle.Call<double>("getDouble", "price"), 0.99);
    EXPECT_EQ(bundle.Call<std::string>("getString", "currency"), "EUR");
    EXPECT_TRUE(bundle.Call<bool>("getBoolean", "first"));
    // No put used this key, so the two-argument getInt falls back to the 5 passed in.
    EXPECT_EQ(bundle.Call<std::int32_t>("getInt", "missing", 5), 5);
}

// The C++ result type is compared with what the Java member returns, and a mismatch raises
// ClassCastException instead of reading the value as something else. The two entries put first
// give every later call something to return.
TEST_F(JavaObjectTest, ResultTypesAreCheckedAgainstTheMember) {
    JavaObject bundle("android.os.Bundle");
    bundle.Call("putString", "a", "x");
    bundle.Call("putString", "b", "y");
    // keySet returns a Set; its toArray an Object[] of strings.
    const JavaObject keys = bundle.Call<JavaObject>("keySet");
    // The declared element type is Object, so the strings are recognised by what the elements are
    // at run time. ElementsAre also checks the order, here the order in which the key set
    // iterates.
    EXPECT_THAT(keys.Call<std::vector<std::string>>("toArray"), ElementsAre("a", "b"));
    EXPECT_EQ(JavaFailure([&] { bundle.Call<std::vector<std::string>>("keySet"); }).first,
              "java.lang.ClassCastException")
        << "a Set is no array";
    // An int result is not turned into text, and in the next check it is not widened to a 64-bit
    // integer either. Results have to match exactly, which is stricter than the answers of a
    // proxy, where an int may become a long.
    EXPECT_EQ(JavaFailure([&] { bundle.Call<std::string>("size"); }).first,
              "java.lang.ClassCastException");
    EXPECT_EQ(JavaFailure([&] { bundle.Call<std::int64_t>("size"); }).first,
              "java.lang.ClassCastException");
    EXPECT_EQ(bundle.Call<std::int32_t>("size"), 2);
    bundle.Call("size");  // any result may be dropped
}

// Reads constants of platform classes first, then writes and reads back static and instance fields
// of the probe. The C++ type of the value decides which kind of Java field it may go into.
TEST_F(JavaObjectTest, StaticAndInstanceFieldsReadAndWrite) {
    EXPECT_EQ(JavaObject::GetStatic<std::int32_t>("android.view.View", "GONE"), 8);
    // A nested class is named with a dollar sign between outer and inner name, as the Java runtime
    // spells it, not with a dot as in Java source.
    EXPECT_EQ(
        JavaObject::GetStatic<std::int32_t>("android.view.ViewGroup$LayoutParams", "MATCH_PARENT"),
        -1);
    // White is 0xFFFFFFFF, which is -1 when the same 32 bits are read as a signed Java int.
    EXPECT_EQ(JavaObject::GetStatic<std::int32_t>("android/graphics/Color", "WHITE"), -1)
        << "slashed names work too";
    EXPECT_EQ(JavaObject::GetStatic<std::string>("android.content.Context", "VIBRATOR_SERVICE"),
              "vibrator");

    JavaObject::SetStatic(kProbe, "counter", 41);
    JavaObject::SetStatic(kProbe, "label", "changed");
    EXPECT_EQ(JavaObject::GetStatic<std::int32_t>(kProbe, "counter"), 41);
    EXPECT_EQ(JavaObject::GetStatic<std::string>(kProbe, "label"), "changed");

    JavaObject probe(kProbe);
    // The constructor without arguments leaves 7 in this field. Other tests rely on that value
    // when they call instanceOnly on a fresh probe.
    EXPECT_EQ(probe.Get<std::int32_t>("number"), 7);
    // The 9 is read back further down through instanceOnly, a Java method, which shows that the
    // write reached the Java object itself.
    probe.Set("number", 9);
    // A null string can be read in two ways: std::optional keeps it apart from an empty string,
    // while plain std::string turns it into "". Code that needs the difference has to ask for the
    // optional.
    probe.Set("name", nullptr);
    EXPECT_EQ(probe.Get<std::optional<std::string>>("name"), std::nullopt);
    EXPECT_EQ(probe.Get<std::string>("name"), "");
    probe.Set("anything", JavaObject("android.os.Bundle"));  // declared Object
    // ClassName reports the class of the object held, not the type the field was declared with.
    EXPECT_EQ(probe.Get<JavaObject>("anything").ClassName(), "android.os.Bundle");
    EXPECT_EQ(probe.Call<std::int32_t>("instanceOnly"), 9);
    EXPECT_THAT(probe.Get<std::vector<std::int64_t>>("values"), ElementsAre(1, 2, 3));
    // The refused value would fit an int by its size; the C++ type alone decides.
    EXPECT_EQ(JavaFailure([&] { probe.Set("number", std::int64_t{1}); }).first,
              "java.lang.IllegalArgumentException")
        << "primitives match exactly: a long does not go into an int field";
}

// An argument fits a parameter when its class is the declared one or a subclass of it. The test
// takes this through a constructor, an instance method and a static method, since each of them has
// to find its member this way.
TEST_F(JavaObjectTest, SubclassesGoWhereTheirSuperclassIsDeclared) {
    const JavaObject activity = device.Activity();
    JavaObject container("android.widget.FrameLayout", activity);  // FrameLayout(Context)
    JavaObject back("android.widget.FrameLayout", activity);
    container.Call("addView", back);  // addView(View)
    // getParent returns a new handle, so the comparison asks whether both refer to the same Java
    // object.
    EXPECT_TRUE(back.Call<JavaObject>("getParent").IsSameObject(container));
    EXPECT_EQ(JavaObject(kProbe).Call<std::string>("describe", container), "View FrameLayout");
    // The journal numbers the objects of a class: container appears as #1 and back as #2. Creating
    // further frames before these two could change the expected text.
    EXPECT_THAT(device.JournalLines("addView"),
                ElementsAre("FrameLayout#1.addView(FrameLayout#2)"));
}

// The probe's pick overloads each return their own parameter types as text, so the answer tells
// which one was chosen. A primitive goes to the overload of exactly its type, and an object goes
// to the most specific overload that accepts it.
TEST_F(JavaObjectTest, OverloadsFollowTheArgumentTypes) {
    const JavaObject activity = device.Activity();
    // A FrameLayout is a ViewGroup, a View and an Object at once, so three overloads accept it and
    // the narrowest, ViewGroup, has to win. The plain View below fits two of them, and the
    // Activity is left with Object.
    const JavaObject frame("android.widget.FrameLayout", activity);
    const JavaObject view("android.view.View", activity);
    // A StringBuilder is a CharSequence but not a String, so it tells those two overloads apart.
    const JavaObject builder("java.lang.StringBuilder", "abc");
    // The Java calls run while this array is being built, so an exception from one row ends the
    // test before the loop compares anything. In the two-argument rows, an int with a string takes
    // (int, String), but a long with a string takes (long, Object), because a long is not narrowed
    // to reach the String overload. The last rows apply the same choice to constructors, which
    // leave their mark in the name field.
    const std::pair<std::string, std::string> cases[] = {
        {JavaObject::CallStatic<std::string>(kProbe, "pick", 1), "int"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", std::int64_t{1}), "long"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", 1.0f), "float"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", 1.0), "double"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", true), "boolean"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", std::int16_t{1}), "short"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", std::int8_t{1}), "byte"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", u'x'), "char"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", "text"), "String"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", builder), "CharSequence"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", frame), "ViewGroup"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", view), "View"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", activity), "Object"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", std::vector<std::int64_t>{1}),
         "long[]"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", std::vector<std::string>{"a"}),
         "String[]"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", 1, "a"), "int,String"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", std::int64_t{1}, "a"), "long,Object"},
        {JavaObject::CallStatic<std::string>(kProbe, "pick", std::int64_t{1}, nullptr),
         "long,Object"},
        {JavaObject(kProbe, 5).Get<std::string>("name"), ""},
        {JavaObject(kProbe, "x").Get<std::string>("name"), "CharSequence:x"},
        {JavaObject(kProbe, activity).Get<std::string>("name"), "Object"},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(chosen, expected);
    // The int constructor leaves name empty, so its row in the table says little; the number field
    // shows that this constructor ran and got the 5.
    EXPECT_EQ(JavaObject(kProbe, 5).Get<std::int32_t>("number"), 5);
}

// A null has no class of its own, so it can stand for any reference parameter but not for a
// primitive one. The other arguments must then settle the overload; if they can't, the call fails
// instead of picking one at random.
TEST_F(JavaObjectTest, NullFitsAnyReferenceButATieIsAnError) {
    // setPositiveButton has (CharSequence, OnClickListener) and (int, OnClickListener).
    JavaObject builder("android.app.AlertDialog$Builder", device.Activity());
    // The null fits the listener of both overloads. The string rules out the int one, so a single
    // candidate is left.
    builder.Call<JavaObject>("setPositiveButton", "OK", nullptr);
    EXPECT_THAT(device.JournalLines("setPositiveButton"),
                ElementsAre("AlertDialog$Builder#1.setPositiveButton(\"OK\", null)"));

    // Both arguments are strings and fit both overloads. The first overload is narrower in its
    // first parameter and the second in its second, so neither is more specific as a whole and the
    // message has to name the pair.
    const auto [tieClass, tieMessage] =
        JavaFailure([] { JavaObject::CallStatic<std::string>(kProbe, "tie", "a", "b"); });
    EXPECT_EQ(tieClass, "java.lang.IllegalArgumentException");
    EXPECT_THAT(tieMessage, HasSubstr("ambiguous"));
    EXPECT_THAT(tieMessage, HasSubstr("(java.lang.CharSequence, java.lang.Object) and "
                                      "(java.lang.Object, java.lang.CharSequence)"));
    // pick(null) fits Object, CharSequence, String, View, ViewGroup, long[] and String[].
    EXPECT_EQ(
        JavaFailure([] { JavaObject::CallStatic<std::string>(kProbe, "pick", nullptr); }).first,
        "java.lang.IllegalArgumentException");
}

// Whether Java code threw or the bridge refused a call, C++ sees the same kind of exception with a
// Java class name and a message. Callers can therefore handle both in one place.
TEST_F(JavaObjectTest, FailuresArriveAsJavaExceptions) {
    const JavaObject probe(kProbe);
    // A handle made without arguments refers to no object. Calling through it must raise a
    // NullPointerException that names the method, not reach JNI with a null receiver.
    const JavaObject null;
    // The class must match exactly, the message only has to contain the given part, and an empty
    // part accepts any message. Some rows fail inside Java, others during lookup or on the result
    // type. Static and instance methods are kept apart both ways: pick cannot be called through an
    // object, and instanceOnly cannot be called on the class.
    const struct {
        std::function<void()> call;
        std::string javaClass;
        std::string messagePart;
    } cases[] = {
        {[] { JavaObject::CallStatic(kProbe, "fail", "it broke"); },
         "java.lang.IllegalStateException", "it broke"},
        {[&] {
             // The duration of 0 has the right type, so the call gets through to Java and it is
             // the method itself that rejects the value.
             JavaObject::CallStatic<JavaObject>("android.os.VibrationEffect", "createOneShot",
                                                std::int64_t{0}, -1);
         },
         "java.lang.IllegalArgumentException", "timing must be positive"},
        {[] { JavaObject("android.os.NoSuchThing"); }, "java.lang.ClassNotFoundException",
         "android.os.NoSuchThing"},
        {[&] { probe.Call("noSuchMethod", 1); }, "java.lang.NoSuchMethodError",
         "noSuchMethod(int)"},
        {[&] { probe.Call("pick", 1); }, "java.lang.NoSuchMethodError", "static"},
        {[] { JavaObject::CallStatic(kProbe, "instanceOnly"); }, "java.lang.NoSuchMethodError",
         "instanceOnly"},
        {[&] { probe.Get<std::int32_t>("missing"); }, "java.lang.NoSuchFieldError", "missing"},
        {[&] { probe.Get<std::string>("number"); }, "java.lang.ClassCastException", "int"},
        {[&] { null.Call("toString"); }, "java.lang.NullPointerException", "toString"},
        {[] {
             // Java raises ExceptionInInitializerError when a class fails to initialize for the
             // first time; later uses in the same VM get NoClassDefFoundError. This row must
             // therefore be the first in the process to touch the class.
             JavaObject::CallStatic<std::int32_t>("com.vantrel.tests.BridgeProbe$Broken", "value");
         },
         "java.lang.ExceptionInInitializerError", ""},
    };
    for (const auto& c : cases) {
        const auto [javaClass, message] = JavaFailure(c.call);
        // The message is printed on a mismatch because the class name alone rarely tells which
        // step failed.
        EXPECT_EQ(javaClass, c.javaClass) << message;
        EXPECT_THAT(message, HasSubstr(c.messagePart));
    }
    // Caught directly here because the exception object itself is checked: its text is the Java
    // class, a colon and the message, and it still carries the Java throwable, which can be asked
    // for its type.
    try {
        JavaObject::CallStatic(kProbe, "fail", "kept");
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: kept");
        EXPECT_TRUE(e.Throwable().IsInstanceOf("java.lang.Throwable"));
    }
}

// JNI finds private members by their signature; the bridge reaches public ones only, the
// same whether a member is found by its exact signature, an explicit one or reflection.
TEST_F(JavaObjectTest, OnlyPublicMembersAreReachedWhicheverWayTheyAreFound) {
    const JavaObject probe(kProbe);
    // The wording tells how a member was looked up. A search by arguments finds no public
    // candidate and says so, while an explicit signature names one exact method, which is found
    // and then refused as not public. Reading and writing a private field fail alike.
    const struct {
        std::function<void()> call;
        std::string javaClass;
        std::string messagePart;
    } cases[] = {
        {[] { JavaObject::CallStatic<std::int32_t>(kProbe, "hidden", 5); },
         "java.lang.NoSuchMethodError", "no public static method hidden(int)"},
        {[&] { probe.Call<std::int32_t>("hiddenOfObject"); }, "java.lang.NoSuchMethodError",
         "no public method hiddenOfObject()"},
        {[] { JavaObject(kProbe, std::int64_t{3}); }, "java.lang.NoSuchMethodError",
         "no public constructor"},
        {[] { JavaObject::CallStaticWithSignature<std::int32_t>(kProbe, "hidden", "(I)I", 5); },
         "java.lang.NoSuchMethodError", "is not public"},
        {[&] { probe.CallWithSignature<std::int32_t>("hiddenOfObject", "()I"); },
         "java.lang.NoSuchMethodError", "is not public"},
        {[] { JavaObject::GetStatic<std::int32_t>(kProbe, "secret"); },
         "java.lang.NoSuchFieldError", "no public field secret"},
        {[] { JavaObject::SetStatic(kProbe, "secret", 1); }, "java.lang.NoSuchFieldError",
         "no public field secret"},
    };
    for (const auto& c : cases) {
        const auto [javaClass, message] = JavaFailure(c.call);
        EXPECT_EQ(javaClass, c.javaClass) << message;
        EXPECT_THAT(message, HasSubstr(c.messagePart));
    }
    // The public neighbours stay reachable.
    EXPECT_EQ(JavaObject::CallStatic<std::int32_t>(kProbe, "twice", 4), 8);
    // A fresh probe has 7 in its number field, and instanceOnly returns that field.
    EXPECT_EQ(probe.Call<std::int32_t>("instanceOnly"), 7);
}

// StringBuilder's getMethods lists append(Object) and append(CharSequence, int, int) more
// than once (bridge methods of its superclass and of Appendable); the message names each once.
TEST_F(JavaObjectTest, NoSuchMethodNamesEachOverloadOnce) {
    const JavaObject builder("java.lang.StringBuilder");
    // Three ints fit no overload: those with three parameters want a sequence or a char array
    // first. The failed call makes the bridge list the candidates, which is the text examined
    // below.
    const auto failure = JavaFailure([&] { builder.Call("append", 1, 2, 3); });
    const std::string& message = failure.second;
    EXPECT_EQ(failure.first, "java.lang.NoSuchMethodError");
    // Counts occurrences that do not overlap by continuing the search behind each match. The part
    // must not be empty, or the position would stay where it is and the loop would not end.
    const auto count = [&](const std::string& part) {
        std::size_t n = 0;
        for (auto at = message.find(part); at != std::string::npos;
             at = message.find(part, at + part.size()))
            ++n;
        return n;
    };
    // The closing parenthesis is part of the search text, so longer overloads that begin with the
    // same parameter are not counted.
    EXPECT_EQ(count("append(java.lang.Object)"), 1u) << message;
    EXPECT_EQ(count("append(java.lang.CharSequence, int, int)"), 1u) << message;
    EXPECT_EQ(count("append(int)"), 1u) << message;
}

// Call-site handles resolve once, as JavaObject::Call would, and check what they are called on.
TEST_F(JavaObjectTest, CallSiteHandlesResolveOnceAndCheckTheirReceiver) {
    using Engine::Java::Method;
    using Engine::Java::StaticMethod;
    // The function type in the template picks the overload when the handle is built: a 64-bit
    // parameter means pick(long). The handle keeps that choice for all its calls.
    const StaticMethod<std::string(std::int64_t)> pickLong(kProbe, "pick");
    const StaticMethod<std::string(std::int32_t, std::string)> pickIntString(kProbe, "pick");
    const StaticMethod<std::int64_t(std::vector<std::int64_t>)> sum(kProbe, "sum");
    // The 5 is an int, but C++ converts it to the handle's 64-bit parameter before the bridge sees
    // it, so the answer is "long". JavaObject::CallStatic with a plain 1 answers "int".
    EXPECT_EQ(pickLong(5), "long");
    EXPECT_EQ(pickIntString(1, "x"), "int,String");
    EXPECT_EQ(sum({1, 2, 3}), 6);
    // Repeated calls go through one resolved method, so a handle that went stale after its first
    // use would show here. ASSERT stops at the first mismatch instead of reporting up to a
    // thousand.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(pickLong(i), "long");

    // For an instance method the receiver is the first argument of the call and is not part of the
    // function type. One handle can so serve many objects; here the probe built with 12 returns
    // its number.
    const Method<std::int32_t()> instanceOnly(kProbe, "instanceOnly");
    EXPECT_EQ(instanceOnly(JavaObject(kProbe, 12)), 12);
    const Method<std::int32_t(std::string)> indexOf("java.lang.String", "indexOf");
    // Asking for a JavaObject keeps the Java string as an object that can be a receiver; as
    // std::string it would be a C++ copy. In "12345" the text "34" starts at index 2.
    const auto text = JavaObject::CallStatic<JavaObject>("java.lang.String", "valueOf", 12345);
    EXPECT_EQ(indexOf(text, "34"), 2);

    // The first three rows fail while the handle is built, before any call: no such method, not
    // public, wrong result type. The last two have a good handle and fail on the receiver. That
    // check has to come before the call, since JNI leaves a method called on an object of another
    // class undefined.
    const struct {
        std::function<void()> call;
        std::string javaClass;
        std::string messagePart;
    } cases[] = {
        {[] { StaticMethod<std::int32_t(std::int32_t)>(kProbe, "noSuchMethod"); },
         "java.lang.NoSuchMethodError", "noSuchMethod(int)"},
        {[] { StaticMethod<std::int32_t(std::int32_t)>(kProbe, "hidden"); },
         "java.lang.NoSuchMethodError", "no public"},
        {[] { StaticMethod<std::string(std::int32_t)>(kProbe, "twice"); },
         "java.lang.ClassCastException", "int"},
        {[&] { instanceOnly(JavaObject()); }, "java.lang.NullPointerException", "instanceOnly"},
        {[&] { instanceOnly(JavaObject("android.os.Bundle")); }, "java.lang.ClassCastException",
         "android.os.Bundle"},
    };
    for (const auto& c : cases) {
        const auto failure = JavaFailure(c.call);
        EXPECT_EQ(failure.first, c.javaClass) << failure.second;
        EXPECT_THAT(failure.second, HasSubstr(c.messagePart));
    }
}

// A given signature replaces the search for an overload, but the arguments are still compared with
// it. JNI itself does not check them, and a wrong count or type there is undefined behaviour.
TEST_F(JavaObjectTest, ExplicitSignaturesAreCheckedAgainstTheArguments) {
    const std::vector<std::int64_t> pattern{0, 5, 50, 5, 50, 5};
    const JavaObject effect = JavaObject::CallStaticWithSignature<JavaObject>(
        "android.os.VibrationEffect", "createWaveform", "([JI)Landroid/os/VibrationEffect;",
        pattern, -1);
    EXPECT_EQ(effect.Call<std::vector<std::int64_t>>("timings"), pattern);
    const JavaObject vibrator = device.Activity().Call<JavaObject>("getSystemService", "vibrator");
    vibrator.CallWithSignature("vibrate", "(Landroid/os/VibrationEffect;)V", effect);
    // Only the start is compared, because the journal's description of the effect goes on after
    // the timings.
    EXPECT_THAT(
        device.JournalLines("vibrate"),
        ElementsAre(::testing::StartsWith("Vibrator#1.vibrate(VibrationEffect#1{timings=[0, 5, "
                                          "50, 5, 50, 5]")));

    // Arguments or signatures that are wrong in themselves give IllegalArgumentException, among
    // them the class name without its closing semicolon. "(F)V" is well formed and agrees with its
    // argument, so it gets as far as the lookup and fails there. "(J)V" fails because a void
    // method has no int to return.
    const std::pair<std::function<void()>, std::string> wrong[] = {
        {[&] {
             // The last argument is 64 bits wide while the signature says I; it is refused
             // although -1 would fit.
             JavaObject::CallStaticWithSignature<JavaObject>(
                 "android.os.VibrationEffect", "createWaveform",
                 "([JI)Landroid/os/VibrationEffect;", pattern, std::int64_t{-1});
         },
         "java.lang.IllegalArgumentException"},
        {[&] {
             // One argument is missing for the I.
             JavaObject::CallStaticWithSignature<JavaObject>(
                 "android.os.VibrationEffect", "createWaveform",
                 "([JI)Landroid/os/VibrationEffect;", pattern);
         },
         "java.lang.IllegalArgumentException"},
        {[&] {
             // A Bundle is an object but not a VibrationEffect, so the class named in the
             // signature is checked as well.
             vibrator.CallWithSignature("vibrate", "(Landroid/os/VibrationEffect;)V",
                                        JavaObject("android.os.Bundle"));
         },
         "java.lang.IllegalArgumentException"},
        {[&] { vibrator.CallWithSignature("vibrate", "(Landroid/os/VibrationEffect)V", effect); },
         "java.lang.IllegalArgumentException"},
        {[&] { vibrator.CallWithSignature("vibrate", "(F)V", 1.0f); },
         "java.lang.NoSuchMethodError"},
        {[&] { vibrator.CallWithSignature<std::int32_t>("vibrate", "(J)V", std::int64_t{1}); },
         "java.lang.ClassCastException"},
    };
    for (const auto& [call, javaClass] : wrong)
        EXPECT_EQ(JavaFailure(call).first, javaClass);
}

TEST_F(JavaObjectTest, StringsAndArraysCrossBothWays) {
    // The texts cover UTF-8 sequences of one to four bytes and a zero byte. JNI's own UTF
    // functions use a modified encoding that differs for the last two kinds, so passing the bytes
    // straight through would damage them. The length of 10 is given because a constructor without
    // it would stop at the zero byte.
    const std::string texts[] = {"", "plain", "h\xC3\xA9llo \xE2\x82\xAC", "\xF0\x9F\x8E\xAE game",
                                 std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        EXPECT_EQ(JavaObject::CallStatic<std::string>(kProbe, "echo", text), text);
    }
    EXPECT_EQ(JavaObject::CallStatic<std::int32_t>(kProbe, "length", "\xF0\x9F\x8E\xAE"), 2)
        << "one character outside the BMP is a surrogate pair in Java";
    // A null result follows the same rule as a null field: nullopt for the optional, an empty
    // string otherwise.
    EXPECT_EQ(JavaObject::CallStatic<std::optional<std::string>>(kProbe, "nothing"), std::nullopt);
    EXPECT_EQ(JavaObject::CallStatic<std::string>(kProbe, "nothing"), "");
    EXPECT_EQ(
        JavaObject::CallStatic<std::int64_t>(kProbe, "sum", std::vector<std::int64_t>{1, 2, 3}), 6);
    // The trailing bar shows that the empty last element was passed on and not dropped.
    EXPECT_EQ(JavaObject::CallStatic<std::string>(kProbe, "join",
                                                  std::vector<std::string>{"a", "\xC3\xA9", ""}),
              "a|\xC3\xA9|");
    EXPECT_THAT(JavaObject::CallStatic<std::vector<std::int64_t>>(kProbe, "squares", 4),
                ElementsAre(0, 1, 4, 9));
    // The array holds an Integer at index 1. As handles the elements may be of any class, but a
    // vector of strings needs each one to be a string, so the second request for the same array
    // fails.
    const auto mixed = JavaObject::CallStatic<std::vector<JavaObject>>(kProbe, "mixed");
    // ASSERT, because the next line indexes the vector and must not run if it is shorter.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[1].ClassName(), "java.lang.Integer");
    EXPECT_EQ(JavaFailure([] {
                  JavaObject::CallStatic<std::vector<std::string>>(kProbe, "mixed");
              }).first,
              "java.lang.ClassCastException");
}

// Copying a handle makes a second reference to the same Java object, not a second Bundle. Two
// Bundles with equal content still count as different.
TEST_F(JavaObjectTest, HandlesShareTheObjectAndCompareByIdentity) {
    const JavaObject a("android.os.Bundle");
    const JavaObject copy = a;
    const JavaObject b("android.os.Bundle");
    EXPECT_TRUE(a.IsSameObject(copy));
    EXPECT_FALSE(a.IsSameObject(b));
    // Two nulls count as the same object, as they do in JNI.
    EXPECT_TRUE(JavaObject().IsSameObject(nullptr));
    // This differs from JNI, where a null reference passes as an instance of every class. The
    // bridge answers as Java's instanceof does.
    EXPECT_FALSE(JavaObject().IsInstanceOf("java.lang.Object"));
    EXPECT_TRUE(a.IsInstanceOf("java.lang.Object"));
    EXPECT_EQ(JavaObject().ToString(), "null");
    EXPECT_EQ(JavaObject::Wrap(a.Handle()).ClassName(), "android.os.Bundle");
}

TEST_F(JavaObjectTest, ThePlayerHoldsTheSimulatedActivity) {
    EXPECT_TRUE(Engine::Java::HasCurrentActivity());
    EXPECT_TRUE(Engine::Java::CurrentActivity().IsSameObject(device.Activity()));
    EXPECT_EQ(Engine::Java::CurrentActivity().ClassName(), "android.app.Activity");
    // Clearing the Java field is enough to change the answer, so the engine must look at the field
    // when asked and not rely on an activity it saw earlier.
    JavaObject::SetStatic(Engine::Java::kPlayerClassName, "currentActivity", nullptr);
    EXPECT_FALSE(Engine::Java::HasCurrentActivity());
}

// JNI allows one VM in a process and the fixture's tests already run on it, so a second start has
// to be refused with a C++ exception.
TEST_F(JavaObjectTest, TheVmIsOnePerProcess) {
    EXPECT_THROW(Engine::Java::StartEmbeddedVm({}), std::logic_error);
}

}  // namespace
}  // namespace Vantrel::Testing
