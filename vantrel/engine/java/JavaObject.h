#pragma once
/// @class Vantrel::Engine::Java::JavaObject
/// JavaObject: a handle to a Java object (it owns one global reference, shared by its copies).
/// It constructs objects by class name, calls instance and static methods and reads and writes
/// fields; the Java signature comes from the C++ argument types (see JavaTypes.h). A member is
/// resolved once per class, name and argument types: the exact signature first, then by
/// reflection, where the most specific public member whose parameters accept the arguments
/// wins (primitives exactly, references by assignability, null for any reference). Only
/// public members are reached, however they are found (an explicit signature included). For a
/// loop that calls one method many times, a call-site handle (JavaMethod.h) skips the look-up.
/// A failing call throws JavaException, whether Java raised it or the member does not exist.
///
///   JavaObject bundle("android.os.Bundle");
///   bundle.Call("putInt", "quantity", 1);
///   auto gone = JavaObject::GetStatic<int32_t>("android.view.View", "GONE");
///   auto effect = JavaObject::CallStaticWithSignature<JavaObject>(
///       "android.os.VibrationEffect", "createWaveform", "([JI)Landroid/os/VibrationEffect;",
///       std::vector<int64_t>{0, 5}, -1);
///
/// Results: void (any result dropped), the primitives, std::string (a null String reads as
/// empty text), std::optional<std::string>, JavaObject, and vectors of primitives, strings or
/// JavaObjects for arrays. A call that makes local references (text, arrays, objects) runs in
/// a local frame of its own, so loops never fill the local reference table.
///
/// Handles are safe to share between threads; calls may come from any thread (a native thread
/// is attached to the VM on its first call and detached when it ends).

#include <memory>
#include <string>
#include <string_view>

#include "vantrel/engine/java/detail/JavaTypes.h"

namespace Vantrel::Engine::Java {

class JavaObject {
public:
    JavaObject() noexcept = default;
    /// A null handle.
    JavaObject(std::nullptr_t) noexcept {}  // NOLINT: null converts implicitly, as in Java

    /// new className(args...).
    template <class... Args>
    explicit JavaObject(std::string_view className, const Args&... args);

    /// A handle of its own to any JNI reference (local, global or weak); null stays null.
    static JavaObject Wrap(jobject reference);

    /// Whether the handle holds no object.
    bool IsNull() const noexcept { return ref == nullptr; }
    /// Whether the handle holds an object.
    explicit operator bool() const noexcept { return ref != nullptr; }
    /// The global reference; valid while this handle (or a copy) lives.
    jobject Handle() const noexcept { return ref ? ref->global : nullptr; }

    /// The run-time class name ("android.widget.FrameLayout").
    std::string ClassName() const;
    /// Whether the object is an instance of the class (or a subclass, or implements it); false for
    /// null.
    bool IsInstanceOf(std::string_view className) const;
    /// Whether both handles hold the same Java object (both null counts as the same).
    bool IsSameObject(const JavaObject& other) const;
    /// Java's toString(); "null" for a null handle.
    std::string ToString() const;

    /// Calls the public instance method `method` with `args`; R is the result (see above).
    template <class R = void, class... Args>
    R Call(std::string_view method, const Args&... args) const;

    /// Calls the public static method `method` of `className`.
    template <class R = void, class... Args>
    static R CallStatic(std::string_view className, std::string_view method, const Args&... args);

    /// Calls with an explicit JNI signature ("([JI)Landroid/os/VibrationEffect;"); the
    /// arguments are checked against it.
    template <class R = void, class... Args>
    R CallWithSignature(std::string_view method, std::string_view signature,
                        const Args&... args) const;

    /// The static form of CallWithSignature.
    template <class R = void, class... Args>
    static R CallStaticWithSignature(std::string_view className, std::string_view method,
                                     std::string_view signature, const Args&... args);

    /// Reads the public instance field `field` as R.
    template <class R>
    R Get(std::string_view field) const;

    /// Reads the public static field `field` of `className` as R.
    template <class R>
    static R GetStatic(std::string_view className, std::string_view field);

    /// Writes the public instance field `field`.
    template <class T>
    void Set(std::string_view field, const T& value) const;

    /// Writes the public static field `field` of `className`.
    template <class T>
    static void SetStatic(std::string_view className, std::string_view field, const T& value);

private:
    friend JavaObject detail::WrapReference(JNIEnv*, jobject);
    friend detail::TypeToken detail::TokenOfObject(JNIEnv*, const JavaObject&);

    // The one body of the four calls: an instance method of `receiver` (a null one is refused),
    // or a static method of `className`; by `signature` when one is given.
    template <bool Instance, class R, class... Args>
    static R callMember(const detail::ObjectRef* receiver, std::string_view className,
                        std::string_view method, std::string_view signature, const Args&... args);

    explicit JavaObject(std::shared_ptr<const detail::ObjectRef> ref) : ref(std::move(ref)) {}

    std::shared_ptr<const detail::ObjectRef> ref;
};

namespace detail {

struct ToJavaObject {
    static JavaObject From(JNIEnv* env, jobject local, const MemberHandle&) {
        return WrapReference(env, local);
    }
};
template <>
struct ReturnTraits<JavaObject> : ReferenceResult<JavaObject, ToJavaObject> {
    static constexpr std::string_view kDescriptor = "";
    static constexpr std::string_view kName = "JavaObject";
    static bool Accepts(const MemberHandle& handle) { return handle.kind == JavaKind::Object; }
};

struct ToObjectVector {
    static std::vector<JavaObject> From(JNIEnv* env, jobject local, const MemberHandle&) {
        return ObjectArrayResult(env, local);
    }
};
template <>
struct ReturnTraits<std::vector<JavaObject>>
    : ReferenceResult<std::vector<JavaObject>, ToObjectVector> {
    static constexpr std::string_view kDescriptor = "";
    static constexpr std::string_view kName = "std::vector<JavaObject>";
    static bool Accepts(const MemberHandle& handle) {
        return handle.shape == ResultShape::ReferenceArray;
    }
};

}  // namespace detail

// ---- template definitions -----------------------------------------------------------------

template <class... Args>
JavaObject::JavaObject(std::string_view className, const Args&... args) {
    JNIEnv* env = detail::Env();
    const std::array<detail::TypeToken, sizeof...(Args)> tokens{
        detail::ArgTraits<Args>::Token(env, args)...};
    const detail::MemberHandle handle = detail::FindMember(env, {detail::MemberKind::Constructor,
                                                                 className,
                                                                 nullptr,
                                                                 "<init>",
                                                                 {},
                                                                 tokens.data(),
                                                                 tokens.size(),
                                                                 "V"});
    detail::ScopedFrame<detail::kArgsMakeLocals<Args...>> frame(
        env, static_cast<jint>(sizeof...(Args)) + 4);
    if constexpr (sizeof...(Args) == 0) {
        const jvalue none[1] = {};
        *this = detail::Construct(env, handle, none);
    } else {
        const jvalue values[] = {detail::ArgTraits<Args>::ToJava(env, args)...};
        *this = detail::Construct(env, handle, values);
    }
}

template <class R, class... Args>
R JavaObject::Call(std::string_view method, const Args&... args) const {
    return callMember<true, R>(ref.get(), {}, method, {}, args...);
}

template <class R, class... Args>
R JavaObject::CallStatic(std::string_view className, std::string_view method, const Args&... args) {
    return callMember<false, R>(nullptr, className, method, {}, args...);
}

template <class R, class... Args>
R JavaObject::CallWithSignature(std::string_view method, std::string_view signature,
                                const Args&... args) const {
    return callMember<true, R>(ref.get(), {}, method, signature, args...);
}

template <class R, class... Args>
R JavaObject::CallStaticWithSignature(std::string_view className, std::string_view method,
                                      std::string_view signature, const Args&... args) {
    return callMember<false, R>(nullptr, className, method, signature, args...);
}

template <bool Instance, class R, class... Args>
R JavaObject::callMember(const detail::ObjectRef* receiver, std::string_view className,
                         std::string_view method, std::string_view signature, const Args&... args) {
    JNIEnv* env = detail::Env();
    const detail::ObjectRef* self = Instance ? &detail::Receiver(receiver, method) : nullptr;
    const std::array<detail::TypeToken, sizeof...(Args)> tokens{
        detail::ArgTraits<Args>::Token(env, args)...};
    const detail::MemberHandle handle = detail::FindMember(
        env, {Instance ? detail::MemberKind::Method : detail::MemberKind::StaticMethod, className,
              Instance ? &self->Class(env) : nullptr, method, signature, tokens.data(),
              tokens.size(), detail::ReturnTraits<R>::kDescriptor});
    return detail::Invoke<R>(env, !Instance, Instance ? self->global : nullptr, handle, method,
                             args...);
}

template <class R>
R JavaObject::Get(std::string_view field) const {
    JNIEnv* env = detail::Env();
    const detail::ObjectRef& self = detail::Receiver(ref.get(), field);
    const detail::MemberHandle handle =
        detail::FindMember(env, {detail::MemberKind::Field,
                                 {},
                                 &self.Class(env),
                                 field,
                                 {},
                                 nullptr,
                                 0,
                                 detail::ReturnTraits<R>::kDescriptor});
    return detail::Fetch<R>(env, false, self.global, handle, field);
}

template <class R>
R JavaObject::GetStatic(std::string_view className, std::string_view field) {
    JNIEnv* env = detail::Env();
    const detail::MemberHandle handle =
        detail::FindMember(env, {detail::MemberKind::StaticField,
                                 className,
                                 nullptr,
                                 field,
                                 {},
                                 nullptr,
                                 0,
                                 detail::ReturnTraits<R>::kDescriptor});
    return detail::Fetch<R>(env, true, nullptr, handle, field);
}

template <class T>
void JavaObject::Set(std::string_view field, const T& value) const {
    JNIEnv* env = detail::Env();
    const detail::ObjectRef& self = detail::Receiver(ref.get(), field);
    const detail::TypeToken token = detail::ArgTraits<T>::Token(env, value);
    const detail::MemberHandle handle = detail::FindMember(
        env, {detail::MemberKind::SetField, {}, &self.Class(env), field, {}, &token, 1, {}});
    detail::Store(env, false, self.global, handle, value);
}

template <class T>
void JavaObject::SetStatic(std::string_view className, std::string_view field, const T& value) {
    JNIEnv* env = detail::Env();
    const detail::TypeToken token = detail::ArgTraits<T>::Token(env, value);
    const detail::MemberHandle handle = detail::FindMember(
        env, {detail::MemberKind::SetStaticField, className, nullptr, field, {}, &token, 1, {}});
    detail::Store(env, true, nullptr, handle, value);
}

}  // namespace Vantrel::Engine::Java
