// libsamplegame_static.so links the kit: its JNI_OnLoad hands the kit the VM (one call), then
// binds the game's own natives.

#include <jni.h>

#include "SampleGame.h"
#include "vantrel/host/GameHost.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    const jint version = Vantrel::Host::AttachVm(vm);
    if (version == JNI_ERR)
        return JNI_ERR;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), version) != JNI_OK ||
        !RegisterSampleGameNatives(env))
        return JNI_ERR;
    return version;
}
