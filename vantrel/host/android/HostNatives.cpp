// The natives of com.vantrel.host.VantrelHost, bound with RegisterNatives when the game's
// library is loaded (so nothing but JNI_OnLoad needs exporting). They run on the UI thread and
// only leave a note for the game thread; nothing here may throw into Java or wait.

#include <jni.h>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/host/GameHost.h"
#include "vantrel/host/internal/Lifecycle.h"

namespace Vantrel::Host {
namespace {

jboolean JNICALL nativeIsBound(JNIEnv*, jclass) {
    return JNI_TRUE;
}

void JNICALL nativePost(JNIEnv* env, jclass, jint note) {
    using detail::LifecycleEvent;
    if (note < static_cast<jint>(LifecycleEvent::Pause) ||
        note > static_cast<jint>(LifecycleEvent::Destroy)) {
        if (jclass error = env->FindClass("java/lang/IllegalArgumentException"))
            env->ThrowNew(error, "VantrelHost: unknown lifecycle note");
        return;
    }
    try {
        detail::PostLifecycle(static_cast<LifecycleEvent>(note));
    } catch (...) {
        // Out of memory for one note: the Activity carries on; the game misses that note.
    }
}

}  // namespace

jint AttachVm(JavaVM* vm) noexcept {
    if (vm == nullptr)
        return JNI_ERR;
    try {
        const jint version = Engine::Java::OnLoad(vm);
        if (version == JNI_ERR)
            return JNI_ERR;
        JNIEnv* env = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
            return JNI_ERR;
        jclass host = env->FindClass("com/vantrel/host/VantrelHost");
        if (host == nullptr) {
            env->ExceptionClear();
            Engine::EngineLog::Error(
                "the kit cannot find com.vantrel.host.VantrelHost: the kit's Java classes "
                "(classes.jar of the package) are not in the app");
            return JNI_ERR;
        }
        static const JNINativeMethod methods[] = {
            {const_cast<char*>("nativeIsBound"), const_cast<char*>("()Z"),
             reinterpret_cast<void*>(&nativeIsBound)},
            {const_cast<char*>("nativePost"), const_cast<char*>("(I)V"),
             reinterpret_cast<void*>(&nativePost)},
        };
        const jint bound = env->RegisterNatives(host, methods, 2);
        env->DeleteLocalRef(host);
        if (bound != JNI_OK) {
            env->ExceptionClear();
            Engine::EngineLog::Error(
                "the kit cannot bind the natives of com.vantrel.host.VantrelHost: the kit's Java "
                "classes do not match its library");
            return JNI_ERR;
        }
        return version;
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(std::string("the kit cannot attach to the Java VM: ") + e.what());
        return JNI_ERR;
    } catch (...) {
        return JNI_ERR;
    }
}

}  // namespace Vantrel::Host
