// A new native thread, attached to the VM, calls FindClass: on Android (and in the desktop
// host) it sees the system classes only, not the app's. The kit must never rely on it.

#include <jni.h>

#include <string>
#include <thread>

extern "C" JNIEXPORT jboolean JNICALL
Java_com_vantrel_sample_HostProbe_findClassOnNativeThread(JNIEnv* env, jclass, jstring name) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK)
        return JNI_FALSE;
    const char* chars = env->GetStringUTFChars(name, nullptr);
    const std::string binaryName(chars);
    env->ReleaseStringUTFChars(name, chars);
    bool found = false;
    std::thread([&] {
        JNIEnv* threadEnv = nullptr;
        JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("host-probe"), nullptr};
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), &args) != JNI_OK)
            return;
        jclass cls = threadEnv->FindClass(binaryName.c_str());
        found = cls != nullptr;
        if (cls == nullptr)
            threadEnv->ExceptionClear();
        else
            threadEnv->DeleteLocalRef(cls);
        vm->DetachCurrentThread();
    }).join();
    return found ? JNI_TRUE : JNI_FALSE;
}
