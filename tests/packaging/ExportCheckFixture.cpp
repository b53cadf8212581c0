// A shared library that leaks a symbol besides its JNI entry: the export check must fail on it.

#include <jni.h>

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) {
    return JNI_VERSION_1_6;
}

extern "C" int leakedEntry(int value) {
    return value + 1;
}
