#pragma once
// The bridge's own Java classes and the JDK members it uses, resolved once when the VM is
// installed and never released. Internal to the bridge.

#include <jni.h>

namespace Vantrel::Engine::Java::detail {

struct BridgeState {
    JavaVM* vm = nullptr;
    jobject classLoader = nullptr;  // the application class loader
    jclass classClass = nullptr;
    jmethodID classForName = nullptr;  // Class.forName(String, boolean, ClassLoader)
    jmethodID classGetName = nullptr;
    jclass throwableClass = nullptr;
    jmethodID throwableGetMessage = nullptr;
    jclass stringClass = nullptr;
    jclass noSuchMethodError = nullptr;
    jclass noSuchFieldError = nullptr;
    jclass reflection = nullptr;  // com.vantrel.engine.bridge.Reflection
    jmethodID findMethod = nullptr;
    jmethodID findConstructor = nullptr;
    jmethodID findField = nullptr;
    jmethodID describe = nullptr;
    jmethodID isPublic = nullptr;
    jclass proxyHandler = nullptr;  // com.vantrel.engine.bridge.NativeProxyHandler
    jmethodID createProxy = nullptr;
    jclass nativeException = nullptr;  // com.vantrel.engine.bridge.NativeException
    jmethodID nativeExceptionInit = nullptr;
};

// Valid once a VM is installed (AttachedEnv succeeded on this thread or any other).
const BridgeState& Bridge();

// Registers the native methods of NativeProxyHandler (JavaProxy.cpp).
void RegisterProxyNatives(JNIEnv* env, jclass handler);

}  // namespace Vantrel::Engine::Java::detail
