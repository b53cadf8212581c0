// libsamplegame.so calls the kit in libvantrel.so, which the Activity loads first (its own
// JNI_OnLoad attaches the kit); this library binds only the game's natives.

#include <jni.h>

#include "SampleGame.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK ||
        !RegisterSampleGameNatives(env))
        return JNI_ERR;
    return JNI_VERSION_1_6;
}
