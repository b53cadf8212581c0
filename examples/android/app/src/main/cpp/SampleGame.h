#pragma once
// The sample game's native side, written against the kit's C interface (vantrel/vantrel.h) so
// that the same code serves both ways of shipping the kit: linked into the game's library
// (libsamplegame_static.so) or loaded as libvantrel.so beside it (libsamplegame.so).

#include <jni.h>

// Binds the natives of com.vantrel.sample.SampleActivity; from the library's JNI_OnLoad.
bool RegisterSampleGameNatives(JNIEnv* env);
