/*
 * Turns a pending Java exception, or an error that the bridge finds itself, into a thrown C++
 * JavaException. ThrowPendingJavaException takes the exception off the JNI environment and reads
 * its class and message before throwing; ThrowBridgeError throws with no throwable attached.
 */
#include "vantrel/engine/java/JavaException.h"

#include "vantrel/engine/java/internal/JavaBridge.h"

namespace Vantrel::Engine::Java {
namespace {

std::string describe(const std::string& className, const std::string& message) {
    return message.empty() ? className : className + ": " + message;
}

}  // namespace

JavaException::JavaException(std::string javaClassName, std::string javaMessage,
                             JavaObject throwable)
    : std::runtime_error(describe(javaClassName, javaMessage)),
      className(std::move(javaClassName)),
      message(std::move(javaMessage)),
      throwable(std::move(throwable)) {}

namespace detail {

void ThrowPendingJavaException(JNIEnv* env) {
    jthrowable pending = env->ExceptionOccurred();
    // Cleared at once, because most JNI functions, including the calls below, may not run while an
    // exception is pending.
    env->ExceptionClear();
    if (pending == nullptr)
        ThrowBridgeError("java.lang.Error", "no Java exception was pending");
    const BridgeState& bridge = Bridge();
    std::string className = "java.lang.Throwable";
    std::string message;
    JavaObject throwable;
    // If no frame can be had, the exception still goes out under the fallback name
    // java.lang.Throwable, with no message and a null throwable.
    if (env->PushLocalFrame(8) == 0) {
        jclass cls = env->GetObjectClass(pending);
        auto name = static_cast<jstring>(env->CallObjectMethod(cls, bridge.classGetName));
        if (!env->ExceptionCheck())
            className = ReadJavaString(env, name);
        // Both getName and getMessage can throw too; such a second exception is dropped and the
        // default stays, so the caller still hears of the first one.
        env->ExceptionClear();
        auto text =
            static_cast<jstring>(env->CallObjectMethod(pending, bridge.throwableGetMessage));
        if (!env->ExceptionCheck())
            message = ReadJavaString(env, text);
        env->ExceptionClear();
        throwable = WrapReference(env, pending);
        env->PopLocalFrame(nullptr);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(pending);
    throw JavaException(std::move(className), std::move(message), std::move(throwable));
}

void ThrowBridgeError(std::string_view javaClassName, std::string message) {
    throw JavaException(std::string(javaClassName), std::move(message));
}

}  // namespace detail
}  // namespace Vantrel::Engine::Java
