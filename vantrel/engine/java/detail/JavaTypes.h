#pragma once
/// @file
/// How C++ values cross into Java and back: the Java type a C++ argument stands for in
/// overload resolution, its conversion to a JNI value, and the conversion of results. Kit code
/// does not use this header directly; JavaObject and JavaProxy are built on it.
///
///   C++ argument                         Java parameter
///   bool                                 boolean
///   int8_t / int16_t / int32_t / int64_t byte / short / int / long
///   char16_t                             char
///   float / double                       float / double
///   std::string, std::string_view, text  java.lang.String
///   std::vector<primitive>               the primitive array (std::vector<int64_t> is long[])
///   std::vector<std::string>             String[]
///   JavaObject                           its run-time class (or null when empty)
///   std::shared_ptr<SomeJavaProxy>       the proxy's interface
///   nullptr                              null, for any reference parameter

#include <jni.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vantrel::Engine::Java {

class JavaObject;
class JavaProxy;

/// The kinds of Java value: void, the primitives, and references.
enum class JavaKind : std::uint8_t {
    Void,
    Boolean,
    Byte,
    Char,
    Short,
    Int,
    Long,
    Float,
    Double,
    Object
};

/// The Java name of a kind ("int", "void", "object").
std::string_view ToString(JavaKind kind);

namespace detail {

struct ClassInfo;

// ---- the VM -------------------------------------------------------------------------------

/// The calling thread's JNI environment; a native thread is attached (as a daemon) on its first
/// call and detached when it ends. Throws std::logic_error when no VM runs.
JNIEnv* AttachedEnv();
/// This thread's environment once known; reset when the bridge detaches the thread.
inline constinit thread_local JNIEnv* threadEnv = nullptr;
inline JNIEnv* Env() {
    if (threadEnv == nullptr)
        threadEnv = AttachedEnv();
    return threadEnv;
}

/// Converts the pending Java exception into a JavaException and throws it.
[[noreturn]] void ThrowPendingJavaException(JNIEnv* env);
inline void CheckJava(JNIEnv* env) {
    if (env->ExceptionCheck())
        ThrowPendingJavaException(env);
}
/// Throws a JavaException of the given Java class that no Java code raised.
[[noreturn]] void ThrowBridgeError(std::string_view javaClassName, std::string message);

/// Every call that makes local references runs inside one of these, so that loops of calls
/// never fill the local reference table.
template <bool Enabled>
class ScopedFrame {
public:
    ScopedFrame(JNIEnv* env, jint capacity) : env(env) {
        if (env->PushLocalFrame(capacity) != 0)
            ThrowPendingJavaException(env);
    }
    ~ScopedFrame() { env->PopLocalFrame(nullptr); }
    ScopedFrame(const ScopedFrame&) = delete;
    ScopedFrame& operator=(const ScopedFrame&) = delete;

private:
    JNIEnv* env;
};
template <>
class ScopedFrame<false> {
public:
    ScopedFrame(JNIEnv*, jint) {}
};

// ---- strings ------------------------------------------------------------------------------

/// UTF-8 in, java.lang.String out (a new local reference); invalid UTF-8 becomes U+FFFD.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
/// java.lang.String in, UTF-8 out; a null reference reads as empty text.
std::string ReadJavaString(JNIEnv* env, jstring text);

// ---- type tokens --------------------------------------------------------------------------

/// Which Java type an argument stands for: small values for the types the C++ type alone
/// decides, otherwise the address of the interned ClassInfo of a run-time class.
using TypeToken = std::uintptr_t;
inline constexpr TypeToken kNullToken = 0;
constexpr TypeToken PrimitiveToken(JavaKind kind) {
    return static_cast<TypeToken>(kind);
}
inline constexpr TypeToken kStringToken = 16;
constexpr TypeToken ArrayToken(JavaKind element) {
    return 32 + static_cast<TypeToken>(element);
}
inline constexpr TypeToken kStringArrayToken = ArrayToken(JavaKind::Object);
inline constexpr TypeToken kLastFixedToken = 64;
inline TypeToken ClassToken(const ClassInfo& info) {
    return reinterpret_cast<TypeToken>(&info);
}

// ---- members ------------------------------------------------------------------------------

enum class MemberKind : std::uint8_t {
    Constructor,
    Method,
    StaticMethod,
    Field,
    StaticField,
    SetField,
    SetStaticField
};

/// The shape of what a member yields, enough to check a C++ result type against it.
enum class ResultShape : std::uint8_t {
    Nothing,
    Primitive,
    String,
    Reference,
    PrimitiveArray,
    ReferenceArray
};

/// A resolved member; cached, so copying it is the whole cost of a repeated call.
struct MemberHandle {
    void* id = nullptr;      ///< jmethodID or jfieldID
    jclass owner = nullptr;  ///< the class it was resolved on (a global reference)
    JavaKind kind = JavaKind::Void;
    ResultShape shape = ResultShape::Nothing;
    JavaKind element = JavaKind::Void;  ///< the element kind of an array result

    jmethodID Method() const { return static_cast<jmethodID>(id); }
    jfieldID Field() const { return static_cast<jfieldID>(id); }
};

struct MemberRequest {
    MemberKind kind;
    std::string_view className;  ///< static members and constructors
    const ClassInfo* receiver;   ///< the run-time class, for instance members
    std::string_view name;
    std::string_view signature;  ///< an explicit JNI signature, or empty
    const TypeToken* tokens;
    std::size_t tokenCount;
    std::string_view resultDescriptor;  ///< what the C++ result type needs; empty: any reference
};

/// Looks the member up in the process-wide cache, resolving it on the first request:
/// the exact signature first, then reflection (the most specific applicable member).
MemberHandle FindMember(JNIEnv* env, const MemberRequest& request);

/// Empties the member cache (class ids stay valid); only for benchmarks that measure the first
/// resolution of a member again and again.
void ForgetResolvedMembers();

[[noreturn]] void ThrowResultMismatch(const MemberHandle& handle, std::string_view member,
                                      std::string_view wanted);

/// Calls a method of any result kind and drops the result.
void CallDiscarding(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                    const jvalue* values);
void WriteField(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                jvalue value);
JavaObject Construct(JNIEnv* env, const MemberHandle& handle, const jvalue* values);

// ---- Java objects -------------------------------------------------------------------------

/// The shared state of a JavaObject: one global reference and, once asked for, its class.
struct ObjectRef {
    explicit ObjectRef(jobject global) : global(global) {}
    ~ObjectRef();
    ObjectRef(const ObjectRef&) = delete;
    ObjectRef& operator=(const ObjectRef&) = delete;

    const ClassInfo& Class(JNIEnv* env) const {
        if (const ClassInfo* known = cls.load(std::memory_order_acquire))
            return *known;
        return ResolveClass(env);
    }
    const ClassInfo& ResolveClass(JNIEnv* env) const;

    jobject global;
    mutable std::atomic<const ClassInfo*> cls{nullptr};
};

const ObjectRef& Receiver(const ObjectRef* ref, std::string_view member);
/// A JavaObject holding a new global reference to `reference` (null stays null).
JavaObject WrapReference(JNIEnv* env, jobject reference);
TypeToken TokenOfObject(JNIEnv* env, const JavaObject& object);
jobject HandleOfObject(const JavaObject& object);
TypeToken TokenOfProxy(JNIEnv* env, JavaProxy& proxy);
jobject LocalInstanceOfProxy(JNIEnv* env, JavaProxy& proxy);

// ---- primitives ---------------------------------------------------------------------------

template <class T>
constexpr JavaKind PrimitiveKindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return JavaKind::Boolean;
    } else if constexpr (std::is_same_v<T, char16_t>) {
        return JavaKind::Char;
    } else if constexpr (std::is_same_v<T, float>) {
        return JavaKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return JavaKind::Double;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
                         !std::is_same_v<T, wchar_t>) {
        if constexpr (sizeof(T) == 1)
            return JavaKind::Byte;
        if constexpr (sizeof(T) == 2)
            return JavaKind::Short;
        if constexpr (sizeof(T) == 4)
            return JavaKind::Int;
        if constexpr (sizeof(T) == 8)
            return JavaKind::Long;
        return JavaKind::Void;
    } else {
        return JavaKind::Void;
    }
}

template <class T>
concept BridgePrimitive = PrimitiveKindOf<T>()
!= JavaKind::Void;

/// The JNI functions of one primitive kind.
template <JavaKind K>
struct Jni;

/// Stamps out the Jni specialisation of one primitive kind.
#define VANTREL_JAVA_PRIMITIVE_JNI(KIND, JTYPE, NAME, MEMBER)                                  \
    template <>                                                                                \
    struct Jni<JavaKind::KIND> {                                                               \
        using Type = JTYPE;                                                                    \
        using Array = JTYPE##Array;                                                            \
        static JTYPE Call(JNIEnv* e, bool isStatic, jobject o, const MemberHandle& h,          \
                          const jvalue* v) {                                                   \
            return isStatic ? e->CallStatic##NAME##MethodA(h.owner, h.Method(), v)             \
                            : e->Call##NAME##MethodA(o, h.Method(), v);                        \
        }                                                                                      \
        static JTYPE Get(JNIEnv* e, bool isStatic, jobject o, const MemberHandle& h) {         \
            return isStatic ? e->GetStatic##NAME##Field(h.owner, h.Field())                    \
                            : e->Get##NAME##Field(o, h.Field());                               \
        }                                                                                      \
        static void Set(JNIEnv* e, bool isStatic, jobject o, const MemberHandle& h, JTYPE x) { \
            if (isStatic) {                                                                    \
                e->SetStatic##NAME##Field(h.owner, h.Field(), x);                              \
            } else {                                                                           \
                e->Set##NAME##Field(o, h.Field(), x);                                          \
            }                                                                                  \
        }                                                                                      \
        static Array NewArray(JNIEnv* e, jsize n) { return e->New##NAME##Array(n); }           \
        static void SetRegion(JNIEnv* e, Array a, jsize n, const JTYPE* b) {                   \
            e->Set##NAME##ArrayRegion(a, 0, n, b);                                             \
        }                                                                                      \
        static void GetRegion(JNIEnv* e, Array a, jsize n, JTYPE* b) {                         \
            e->Get##NAME##ArrayRegion(a, 0, n, b);                                             \
        }                                                                                      \
        static jvalue Value(JTYPE x) {                                                         \
            jvalue v;                                                                          \
            v.MEMBER = x;                                                                      \
            return v;                                                                          \
        }                                                                                      \
        static JTYPE From(const jvalue& v) { return v.MEMBER; }                                \
    };

VANTREL_JAVA_PRIMITIVE_JNI(Boolean, jboolean, Boolean, z)
VANTREL_JAVA_PRIMITIVE_JNI(Byte, jbyte, Byte, b)
VANTREL_JAVA_PRIMITIVE_JNI(Char, jchar, Char, c)
VANTREL_JAVA_PRIMITIVE_JNI(Short, jshort, Short, s)
VANTREL_JAVA_PRIMITIVE_JNI(Int, jint, Int, i)
VANTREL_JAVA_PRIMITIVE_JNI(Long, jlong, Long, j)
VANTREL_JAVA_PRIMITIVE_JNI(Float, jfloat, Float, f)
VANTREL_JAVA_PRIMITIVE_JNI(Double, jdouble, Double, d)
#undef VANTREL_JAVA_PRIMITIVE_JNI

// ---- the kinds, in one table --------------------------------------------------------------

/// Calls a method whose result is of one kind and drops the result; writes a field of one kind.
using DiscardingCall = void (*)(JNIEnv*, bool isStatic, jobject, const MemberHandle&,
                                const jvalue*);
using FieldWrite = void (*)(JNIEnv*, bool isStatic, jobject, const MemberHandle&, jvalue);

template <JavaKind K>
void CallDiscardingOf(JNIEnv* e, bool isStatic, jobject o, const MemberHandle& h, const jvalue* v) {
    Jni<K>::Call(e, isStatic, o, h, v);
}
template <JavaKind K>
void WriteFieldOf(JNIEnv* e, bool isStatic, jobject o, const MemberHandle& h, jvalue v) {
    Jni<K>::Set(e, isStatic, o, h, Jni<K>::From(v));
}
void CallDiscardingVoid(JNIEnv*, bool isStatic, jobject, const MemberHandle&, const jvalue*);
void CallDiscardingObject(JNIEnv*, bool isStatic, jobject, const MemberHandle&, const jvalue*);
void WriteObjectField(JNIEnv*, bool isStatic, jobject, const MemberHandle&, jvalue);
void WriteVoidField(JNIEnv*, bool isStatic, jobject, const MemberHandle&, jvalue);

/// What the bridge knows of each kind, indexed by JavaKind.
struct KindTraits {
    JavaKind kind;
    std::string_view name;             ///< "int"; "void", "object"
    std::string_view descriptor;       ///< "I"; "V" for void, empty for objects
    std::string_view arrayName;        ///< "int[]"; "?[]" where there is no primitive array
    std::string_view arrayDescriptor;  ///< "[I"; empty where there is no primitive array
    DiscardingCall callDiscarding;
    FieldWrite writeField;
};

inline constexpr std::array<KindTraits, 10> kKindTraits{{
    {JavaKind::Void, "void", "V", "?[]", "", &CallDiscardingVoid, &WriteVoidField},
    {JavaKind::Boolean, "boolean", "Z", "boolean[]", "[Z", &CallDiscardingOf<JavaKind::Boolean>,
     &WriteFieldOf<JavaKind::Boolean>},
    {JavaKind::Byte, "byte", "B", "byte[]", "[B", &CallDiscardingOf<JavaKind::Byte>,
     &WriteFieldOf<JavaKind::Byte>},
    {JavaKind::Char, "char", "C", "char[]", "[C", &CallDiscardingOf<JavaKind::Char>,
     &WriteFieldOf<JavaKind::Char>},
    {JavaKind::Short, "short", "S", "short[]", "[S", &CallDiscardingOf<JavaKind::Short>,
     &WriteFieldOf<JavaKind::Short>},
    {JavaKind::Int, "int", "I", "int[]", "[I", &CallDiscardingOf<JavaKind::Int>,
     &WriteFieldOf<JavaKind::Int>},
    {JavaKind::Long, "long", "J", "long[]", "[J", &CallDiscardingOf<JavaKind::Long>,
     &WriteFieldOf<JavaKind::Long>},
    {JavaKind::Float, "float", "F", "float[]", "[F", &CallDiscardingOf<JavaKind::Float>,
     &WriteFieldOf<JavaKind::Float>},
    {JavaKind::Double, "double", "D", "double[]", "[D", &CallDiscardingOf<JavaKind::Double>,
     &WriteFieldOf<JavaKind::Double>},
    {JavaKind::Object, "object", "", "?[]", "", &CallDiscardingObject, &WriteObjectField},
}};

constexpr const KindTraits& TraitsOf(JavaKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kKindTraits[index < kKindTraits.size() ? index : 0];
}
static_assert(
    [] {
        for (std::size_t i = 0; i < kKindTraits.size(); ++i) {
            if (static_cast<std::size_t>(kKindTraits[i].kind) != i)
                return false;
        }
        return true;
    }(),
    "kKindTraits is indexed by JavaKind");

constexpr std::string_view JavaTypeName(JavaKind kind) {
    return TraitsOf(kind).name;
}
constexpr std::string_view PrimitiveArrayName(JavaKind kind) {
    return TraitsOf(kind).arrayName;
}
constexpr std::string_view PrimitiveDescriptor(JavaKind kind) {
    return TraitsOf(kind).descriptor;
}
constexpr std::string_view PrimitiveArrayDescriptor(JavaKind kind) {
    return TraitsOf(kind).arrayDescriptor;
}
/// The primitive kind (or void) a one-letter descriptor names; Object for anything else.
constexpr JavaKind KindOfDescriptor(std::string_view descriptor) {
    for (const KindTraits& traits : kKindTraits) {
        if (traits.kind != JavaKind::Object && descriptor == traits.descriptor)
            return traits.kind;
    }
    return JavaKind::Object;
}

template <class T>
typename Jni<PrimitiveKindOf<T>()>::Type ToJni(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? JNI_TRUE : JNI_FALSE;
    } else {
        return static_cast<typename Jni<PrimitiveKindOf<T>()>::Type>(value);
    }
}

template <class T, class J>
T FromJni(J value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value != JNI_FALSE;
    } else {
        return static_cast<T>(value);
    }
}

// ---- arguments ----------------------------------------------------------------------------

template <class T>
struct ArgTraits {
    static_assert(sizeof(T) == 0,
                  "this C++ type has no Java counterpart in the bridge (see JavaTypes.h)");
};

template <BridgePrimitive T>
struct ArgTraits<T> {
    static constexpr JavaKind kKind = PrimitiveKindOf<T>();
    static constexpr bool kMakesLocal = false;
    static TypeToken Token(JNIEnv*, const T&) { return PrimitiveToken(kKind); }
    static jvalue ToJava(JNIEnv*, const T& value) { return Jni<kKind>::Value(ToJni(value)); }
};

struct StringArg {
    static constexpr bool kMakesLocal = true;
    static TypeToken Token(JNIEnv*, std::string_view) { return kStringToken; }
    static jvalue ToJava(JNIEnv* env, std::string_view text) {
        jvalue v;
        v.l = NewJavaString(env, text);
        return v;
    }
};
template <>
struct ArgTraits<std::string> : StringArg {};
template <>
struct ArgTraits<std::string_view> : StringArg {};
template <std::size_t N>
struct ArgTraits<char[N]> : StringArg {};
template <>
struct ArgTraits<const char*> {
    static constexpr bool kMakesLocal = true;
    static TypeToken Token(JNIEnv*, const char* text) { return text ? kStringToken : kNullToken; }
    static jvalue ToJava(JNIEnv* env, const char* text) {
        jvalue v;
        v.l = text ? NewJavaString(env, text) : nullptr;
        return v;
    }
};
template <>
struct ArgTraits<char*> : ArgTraits<const char*> {};

template <>
struct ArgTraits<std::nullptr_t> {
    static constexpr bool kMakesLocal = false;
    static TypeToken Token(JNIEnv*, std::nullptr_t) { return kNullToken; }
    static jvalue ToJava(JNIEnv*, std::nullptr_t) {
        jvalue v;
        v.l = nullptr;
        return v;
    }
};

template <>
struct ArgTraits<JavaObject> {
    static constexpr bool kMakesLocal = false;
    static TypeToken Token(JNIEnv* env, const JavaObject& object) {
        return TokenOfObject(env, object);
    }
    static jvalue ToJava(JNIEnv*, const JavaObject& object) {
        jvalue v;
        v.l = HandleOfObject(object);
        return v;
    }
};

template <BridgePrimitive T>
struct ArgTraits<std::vector<T>> {
    static constexpr JavaKind kKind = PrimitiveKindOf<T>();
    static constexpr bool kMakesLocal = true;
    static TypeToken Token(JNIEnv*, const std::vector<T>&) { return ArrayToken(kKind); }
    static jvalue ToJava(JNIEnv* env, const std::vector<T>& values) {
        using J = typename Jni<kKind>::Type;
        const auto n = static_cast<jsize>(values.size());
        auto array = Jni<kKind>::NewArray(env, n);
        CheckJava(env);
        if constexpr (std::is_same_v<T, bool> || !std::is_same_v<T, J>) {
            std::vector<J> converted;
            converted.reserve(values.size());
            for (const T& value : values)
                converted.push_back(ToJni(value));
            Jni<kKind>::SetRegion(env, array, n, converted.data());
        } else {
            Jni<kKind>::SetRegion(env, array, n, values.data());
        }
        CheckJava(env);
        jvalue v;
        v.l = array;
        return v;
    }
};

jobjectArray NewStringArray(JNIEnv* env, const std::vector<std::string>& values);
template <>
struct ArgTraits<std::vector<std::string>> {
    static constexpr bool kMakesLocal = true;
    static TypeToken Token(JNIEnv*, const std::vector<std::string>&) { return kStringArrayToken; }
    static jvalue ToJava(JNIEnv* env, const std::vector<std::string>& values) {
        jvalue v;
        v.l = NewStringArray(env, values);
        return v;
    }
};

template <class P>
requires std::is_base_of_v<JavaProxy, P>
struct ArgTraits<std::shared_ptr<P>> {
    static constexpr bool kMakesLocal = true;
    static TypeToken Token(JNIEnv* env, const std::shared_ptr<P>& proxy) {
        return proxy ? TokenOfProxy(env, *proxy) : kNullToken;
    }
    static jvalue ToJava(JNIEnv* env, const std::shared_ptr<P>& proxy) {
        jvalue v;
        v.l = proxy ? LocalInstanceOfProxy(env, *proxy) : nullptr;
        return v;
    }
};

// ---- results ------------------------------------------------------------------------------

template <class R>
struct ReturnTraits {
    static_assert(sizeof(R) == 0,
                  "this C++ type cannot receive a Java result (see JavaTypes.h for the types)");
};

template <>
struct ReturnTraits<void> {
    static constexpr std::string_view kDescriptor = "V";
    static constexpr std::string_view kName = "void";
    static constexpr bool kMakesLocal = false;
    static bool Accepts(const MemberHandle&) { return true; }
    static void Call(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                     const jvalue* values) {
        CallDiscarding(env, isStatic, object, handle, values);
    }
};

template <BridgePrimitive R>
struct ReturnTraits<R> {
    static constexpr JavaKind kKind = PrimitiveKindOf<R>();
    static constexpr std::string_view kDescriptor = PrimitiveDescriptor(kKind);
    static constexpr std::string_view kName = JavaTypeName(kKind);
    static constexpr bool kMakesLocal = false;
    static bool Accepts(const MemberHandle& handle) { return handle.kind == kKind; }
    static R Call(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                  const jvalue* values) {
        const auto result = Jni<kKind>::Call(env, isStatic, object, handle, values);
        CheckJava(env);
        return FromJni<R>(result);
    }
    static R Read(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle) {
        const auto result = Jni<kKind>::Get(env, isStatic, object, handle);
        CheckJava(env);
        return FromJni<R>(result);
    }
};

/// Results that arrive as one local reference.
jobject CallObject(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                   const jvalue* values);
jobject ReadObject(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle);
std::string StringResult(JNIEnv* env, jobject local, const MemberHandle& handle);
std::vector<std::string> StringArrayResult(JNIEnv* env, jobject local);
std::vector<JavaObject> ObjectArrayResult(JNIEnv* env, jobject local);

template <class R, class Convert>
struct ReferenceResult {
    static constexpr bool kMakesLocal = true;
    static R Call(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                  const jvalue* values) {
        return Convert::From(env, CallObject(env, isStatic, object, handle, values), handle);
    }
    static R Read(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle) {
        return Convert::From(env, ReadObject(env, isStatic, object, handle), handle);
    }
};

struct ToStdString {
    static std::string From(JNIEnv* env, jobject local, const MemberHandle& handle) {
        return StringResult(env, local, handle);
    }
};
/// A null String reads as empty text; ask for std::optional<std::string> to tell them apart.
template <>
struct ReturnTraits<std::string> : ReferenceResult<std::string, ToStdString> {
    static constexpr std::string_view kDescriptor = "Ljava/lang/String;";
    static constexpr std::string_view kName = "std::string";
    static bool Accepts(const MemberHandle& handle) {
        return handle.shape == ResultShape::String || handle.shape == ResultShape::Reference;
    }
};

struct ToOptionalString {
    static std::optional<std::string> From(JNIEnv* env, jobject local, const MemberHandle& handle) {
        if (local == nullptr)
            return std::nullopt;
        return StringResult(env, local, handle);
    }
};
template <>
struct ReturnTraits<std::optional<std::string>>
    : ReferenceResult<std::optional<std::string>, ToOptionalString> {
    static constexpr std::string_view kDescriptor = "Ljava/lang/String;";
    static constexpr std::string_view kName = "std::optional<std::string>";
    static bool Accepts(const MemberHandle& handle) {
        return ReturnTraits<std::string>::Accepts(handle);
    }
};

template <BridgePrimitive T>
struct ToPrimitiveVector {
    static constexpr JavaKind kKind = PrimitiveKindOf<T>();
    static std::vector<T> From(JNIEnv* env, jobject local, const MemberHandle&) {
        std::vector<T> values;
        if (local == nullptr)
            return values;
        using Array = typename Jni<kKind>::Array;
        auto array = static_cast<Array>(local);
        const jsize n = env->GetArrayLength(array);
        std::vector<typename Jni<kKind>::Type> raw(static_cast<std::size_t>(n));
        Jni<kKind>::GetRegion(env, array, n, raw.data());
        CheckJava(env);
        values.reserve(raw.size());
        for (auto value : raw)
            values.push_back(FromJni<T>(value));
        return values;
    }
};
/// A null array reads as an empty vector.
template <BridgePrimitive T>
struct ReturnTraits<std::vector<T>> : ReferenceResult<std::vector<T>, ToPrimitiveVector<T>> {
    static constexpr JavaKind kKind = PrimitiveKindOf<T>();
    static constexpr std::string_view kDescriptor = PrimitiveArrayDescriptor(kKind);
    static constexpr std::string_view kName = PrimitiveArrayName(kKind);
    static bool Accepts(const MemberHandle& handle) {
        return handle.shape == ResultShape::PrimitiveArray && handle.element == kKind;
    }
};

struct ToStringVector {
    static std::vector<std::string> From(JNIEnv* env, jobject local, const MemberHandle&) {
        return StringArrayResult(env, local);
    }
};
/// Any array of references whose elements are all strings (or null, read as empty text).
template <>
struct ReturnTraits<std::vector<std::string>>
    : ReferenceResult<std::vector<std::string>, ToStringVector> {
    static constexpr std::string_view kDescriptor = "[Ljava/lang/String;";
    static constexpr std::string_view kName = "std::vector<std::string>";
    static bool Accepts(const MemberHandle& handle) {
        return handle.shape == ResultShape::ReferenceArray;
    }
};

// ---- calls --------------------------------------------------------------------------------

template <class... Args>
inline constexpr bool kArgsMakeLocals = (false || ... || ArgTraits<Args>::kMakesLocal);

template <class R, class... Args>
R Invoke(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
         std::string_view member, const Args&... args) {
    if (!ReturnTraits<R>::Accepts(handle))
        ThrowResultMismatch(handle, member, ReturnTraits<R>::kName);
    constexpr bool kFrame = kArgsMakeLocals<Args...> || ReturnTraits<R>::kMakesLocal;
    ScopedFrame<kFrame> frame(env, static_cast<jint>(sizeof...(Args)) + 4);
    if constexpr (sizeof...(Args) == 0) {
        const jvalue none[1] = {};
        return ReturnTraits<R>::Call(env, isStatic, object, handle, none);
    } else {
        const jvalue values[] = {ArgTraits<Args>::ToJava(env, args)...};
        return ReturnTraits<R>::Call(env, isStatic, object, handle, values);
    }
}

template <class R>
R Fetch(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
        std::string_view member) {
    static_assert(!std::is_void_v<R>, "a field read needs a result type");
    if (!ReturnTraits<R>::Accepts(handle))
        ThrowResultMismatch(handle, member, ReturnTraits<R>::kName);
    ScopedFrame<ReturnTraits<R>::kMakesLocal> frame(env, 4);
    return ReturnTraits<R>::Read(env, isStatic, object, handle);
}

template <class T>
void Store(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle, const T& value) {
    ScopedFrame<ArgTraits<T>::kMakesLocal> frame(env, 4);
    WriteField(env, isStatic, object, handle, ArgTraits<T>::ToJava(env, value));
}

}  // namespace detail
}  // namespace Vantrel::Engine::Java
