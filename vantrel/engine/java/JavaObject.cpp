/*
 * Holds the parts of the Java object handle that need no argument types: taking and dropping its
 * global reference, null checks and identity queries. A JNI reference enters through
 * WrapReference, which takes a global reference of its own; copies of the handle share it until
 * the last one goes.
 */
#include "vantrel/engine/java/JavaObject.h"

#include "vantrel/engine/java/internal/JavaClass.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel::Engine::Java {
namespace detail {

ObjectRef::~ObjectRef() {
    if (global == nullptr || !IsVmRunning())
        return;
    // An exception leaving a destructor would terminate the process.
    try {
        Env()->DeleteGlobalRef(global);
    } catch (...) {
        // A thread that can no longer attach leaks one reference rather than crash.
    }
}

const ClassInfo& ObjectRef::ResolveClass(JNIEnv* env) const {
    const ClassInfo& info = ClassOf(env, global);
    // Release order lets a thread that loads the pointer with acquire see the finished ClassInfo.
    // Only the address is kept, so the info must outlive this object.
    cls.store(&info, std::memory_order_release);
    return info;
}

const ObjectRef& Receiver(const ObjectRef* ref, std::string_view member) {
    if (ref == nullptr) {
        ThrowBridgeError("java.lang.NullPointerException",
                         "cannot use '" + std::string(member) + "' of a null Java object");
    }
    return *ref;
}

JavaObject WrapReference(JNIEnv* env, jobject reference) {
    if (reference == nullptr)
        return {};
    jobject global = env->NewGlobalRef(reference);
    if (global == nullptr)
        return {};  // a weak reference whose object is gone
    return JavaObject(std::make_shared<const ObjectRef>(global));
}

TypeToken TokenOfObject(JNIEnv* env, const JavaObject& object) {
    return object.ref ? ClassToken(object.ref->Class(env)) : kNullToken;
}

jobject HandleOfObject(const JavaObject& object) {
    return object.Handle();
}

JavaObject Construct(JNIEnv* env, const MemberHandle& handle, const jvalue* values) {
    jobject local = env->NewObjectA(handle.owner, handle.Method(), values);
    // Must come first: with a Java exception pending, NewGlobalRef may not be called.
    CheckJava(env);
    JavaObject object = WrapReference(env, local);
    // The global reference now keeps the object alive; dropping the local one stops loops from
    // filling the local reference table.
    env->DeleteLocalRef(local);
    return object;
}

}  // namespace detail

JavaObject JavaObject::Wrap(jobject reference) {
    return detail::WrapReference(detail::Env(), reference);
}

std::string JavaObject::ClassName() const {
    JNIEnv* env = detail::Env();
    return detail::Receiver(ref.get(), "getClass").Class(env).name;
}

bool JavaObject::IsInstanceOf(std::string_view className) const {
    if (!ref)
        return false;
    JNIEnv* env = detail::Env();
    return env->IsInstanceOf(ref->global, detail::LoadClass(env, className).handle) == JNI_TRUE;
}

bool JavaObject::IsSameObject(const JavaObject& other) const {
    // One null gives false, two give true, without touching the VM.
    if (!ref || !other.ref)
        return !ref && !other.ref;
    return detail::Env()->IsSameObject(ref->global, other.ref->global) == JNI_TRUE;
}

std::string JavaObject::ToString() const {
    // Tested here because Call would throw NullPointerException through Receiver.
    if (!ref)
        return "null";
    return Call<std::string>("toString");
}

}  // namespace Vantrel::Engine::Java
