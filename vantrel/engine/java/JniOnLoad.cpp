// The app's shared library entry on Android: the VM loading the library installs the bridge.

#include <jni.h>

#include "vantrel/engine/java/JavaVm.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    try {
        return Vantrel::Engine::Java::OnLoad(vm);
    } catch (...) {
        return JNI_ERR;
    }
}
