/*
 * Sets up the Java VM for the bridge and gives native threads access to it. The VM is either
 * created by StartEmbeddedVm or handed in through OnLoad; both hold startMutex and run install,
 * which fills the bridge state with class references and method ids and publishes the VM pointer
 * last. That pointer is the signal the rest relies on: AttachedEnv and IsVmRunning read it without
 * the lock. AttachedEnv attaches a thread the VM does not know yet, and a pthread key detaches it
 * when the thread ends.
 */
#include "vantrel/engine/java/JavaVm.h"

#include <pthread.h>

#if defined(VANTREL_EMBEDDED_JVM)
#include <dlfcn.h>
#endif

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/internal/JavaBridge.h"
#include "vantrel/engine/java/internal/JavaClass.h"

namespace Vantrel::Engine::Java {
namespace detail {

#if defined(VANTREL_EMBEDDED_JVM)
// Defined by a generated one-function library (cmake/VantrelJarLocation.cmake): the build
// tree's for the kit's own build, the installed package's for a game on it. Only a kit that
// can start a desktop VM asks, so the Android libraries (the .aar's static kit among them)
// need no such library.
const char* BridgeJarLocation() noexcept;
#endif

namespace {

// Written by install and read without a lock through Bridge(), so readers must first have seen the
// VM published.
BridgeState& mutableBridge() {
    static auto* state = new BridgeState();  // never destroyed: the VM outlives everything
    return *state;
}

// Published last, after the bridge state is complete.
std::atomic<JavaVM*>& installedVm() {
    // Never freed, because the thread-exit destructor below may read it while the process is
    // shutting down.
    static auto* vm = new std::atomic<JavaVM*>(nullptr);
    return *vm;
}

// Threads the bridge attached carry a value under this key; its destructor detaches them
// after the thread's C++ thread-locals are gone.
pthread_key_t attachedThreadKey() {
    static const pthread_key_t key = [] {
        pthread_key_t k;
        // Runs at thread exit for threads with a non-null value under the key. The cached
        // environment is cleared before the detach that makes it invalid.
        if (pthread_key_create(&k, [](void*) {
                threadEnv = nullptr;
                if (JavaVM* vm = installedVm().load(std::memory_order_acquire)) {
                    vm->DetachCurrentThread();
                }
            }) != 0) {
            throw std::runtime_error("pthread_key_create failed for the Java bridge");
        }
        return k;
    }();
    return key;
}

// Makes a global reference, since a local one would end with install's frame. The pending Java
// exception is cleared because a C++ one takes its place, and most JNI calls are forbidden while
// one is pending.
jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) {
        env->ExceptionClear();
        throw std::runtime_error(std::string("the Java bridge cannot find class ") + name +
                                 ": is the bridge jar on the class path?");
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// JNI looks up static and instance methods separately, so the wrong flag finds nothing. An id
// stays valid while its class is loaded, which the global class references ensure.
jmethodID method(JNIEnv* env, jclass cls, const char* name, const char* signature,
                 bool isStatic = false) {
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, signature)
                            : env->GetMethodID(cls, name, signature);
    if (id == nullptr) {
        env->ExceptionClear();
        throw std::runtime_error(std::string("the Java bridge cannot find method ") + name +
                                 signature + ": the bridge jar does not match this library");
    }
    return id;
}

// Must run under startMutex. AttachedEnv still throws until the last line, so the steps use the
// environment passed in. If one fails, the VM stays unpublished and IsVmRunning stays false.
void install(JavaVM* vm, JNIEnv* env) {
    BridgeState& s = mutableBridge();
    s.vm = vm;
    env->PushLocalFrame(16);
    try {
        s.classClass = globalClass(env, "java/lang/Class");
        s.classForName =
            method(env, s.classClass, "forName",
                   "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;", true);
        s.classGetName = method(env, s.classClass, "getName", "()Ljava/lang/String;");
        s.throwableClass = globalClass(env, "java/lang/Throwable");
        s.throwableGetMessage = method(env, s.throwableClass, "getMessage", "()Ljava/lang/String;");
        s.stringClass = globalClass(env, "java/lang/String");
        s.noSuchMethodError = globalClass(env, "java/lang/NoSuchMethodError");
        s.noSuchFieldError = globalClass(env, "java/lang/NoSuchFieldError");

        // The player class is the app's own, so its loader is the application class loader.
        jclass playerClass = globalClass(env, "com/vantrel/engine/Player");
        // FindClass on a natively attached thread searches the system loader, which on Android
        // does not know the app's classes. Keeping this loader for forName's three-argument form
        // lets such threads find them.
        jobject loader = env->CallObjectMethod(
            playerClass, method(env, s.classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            throw std::runtime_error("the Java bridge cannot read the application class loader");
        }
        s.classLoader = env->NewGlobalRef(loader);

        s.reflection = globalClass(env, "com/vantrel/engine/bridge/Reflection");
        s.findMethod = method(env, s.reflection, "findMethod",
                              "(Ljava/lang/Class;Ljava/lang/String;Z[Ljava/lang/Class;)"
                              "Ljava/lang/reflect/Method;",
                              true);
        s.findConstructor = method(env, s.reflection, "findConstructor",
                                   "(Ljava/lang/Class;[Ljava/lang/Class;)"
                                   "Ljava/lang/reflect/Constructor;",
                                   true);
        s.findField =
            method(env, s.reflection, "findField",
                   "(Ljava/lang/Class;Ljava/lang/String;Z)Ljava/lang/reflect/Field;", true);
        s.describe = method(env, s.reflection, "descriptor",
                            "(Ljava/lang/reflect/Member;)Ljava/lang/String;", true);
        s.isPublic = method(env, s.reflection, "isPublic", "(Ljava/lang/reflect/Member;)Z", true);
        InstallPrimitiveClasses(
            env,
            method(env, s.reflection, "primitive", "(Ljava/lang/String;)Ljava/lang/Class;", true),
            s.reflection);

        s.proxyHandler = globalClass(env, "com/vantrel/engine/bridge/NativeProxyHandler");
        s.createProxy =
            method(env, s.proxyHandler, "create", "(JLjava/lang/Class;)Ljava/lang/Object;", true);
        // Binds the handler's native methods before any proxy can be created; a call to an unbound
        // one would fail with UnsatisfiedLinkError.
        RegisterProxyNatives(env, s.proxyHandler);

        s.nativeException = globalClass(env, "com/vantrel/engine/bridge/NativeException");
        s.nativeExceptionInit = method(env, s.nativeException, "<init>", "(Ljava/lang/String;)V");
    } catch (...) {
        env->PopLocalFrame(nullptr);
        throw;
    }
    env->PopLocalFrame(nullptr);
    // The release store pairs with the acquire loads: a thread that sees the VM also sees the
    // bridge state filled in above.
    installedVm().store(vm, std::memory_order_release);
}

// Makes the test for a running VM and the installation one step for StartEmbeddedVm and OnLoad.
std::mutex& startMutex() {
    static auto* m = new std::mutex();
    return *m;
}

#if defined(VANTREL_EMBEDDED_JVM)
// Set before the VM is created and then read by its threads without a lock, so it must not change
// while the VM runs.
std::function<void(std::string_view)>& vmOutput() {
    static auto* output = new std::function<void(std::string_view)>();
    return *output;
}

jint JNICALL printFromVm(FILE* stream, const char* format, va_list args) {
    char buffer[1024];
    // The first vsnprintf uses up its argument list, so it gets a copy and the second pass keeps
    // the original. Text of 1023 characters fits the buffer with its terminator; for 1024 the
    // string grows to 1025, is printed again and is cut back to 1024.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0)
        return n;
    std::string text;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        text.assign(buffer, static_cast<std::size_t>(n));
    } else {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(n));
    }
    if (const auto& output = vmOutput()) {
        output(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stream ? stream : stderr);
    }
    return n;
}
#endif

}  // namespace

const BridgeState& Bridge() {
    return mutableBridge();
}

JNIEnv* AttachedEnv() {
    JavaVM* vm = installedVm().load(std::memory_order_acquire);
    if (vm == nullptr) {
        throw std::logic_error(
            "no Java VM is running: start one with StartEmbeddedVm, or load the app's library "
            "into the app's VM");
    }
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;  // a Java thread, or attached by someone else
    if (status != JNI_EDETACHED) {
        throw std::runtime_error("JavaVM::GetEnv failed with code " + std::to_string(status));
    }
    // Made before attaching, so if the key cannot be created the thread is not left attached with
    // nothing to detach it.
    const pthread_key_t key = attachedThreadKey();
    char name[32] = "vantrel-native";
#if defined(__GLIBC__)
    char threadName[16] = {};
    if (pthread_getname_np(pthread_self(), threadName, sizeof threadName) == 0 &&
        threadName[0] != '\0') {
        std::snprintf(name, sizeof name, "%s", threadName);
    }
#endif
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    // As a daemon, the thread does not hold up the VM's shutdown.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        throw std::runtime_error("the Java VM refused to attach this thread");
    }
    // Any non-null value will do: pthread skips the destructor for null. Threads that were already
    // attached never get here, so they are not detached by the bridge.
    pthread_setspecific(key, reinterpret_cast<void*>(1));
    return env;
}

}  // namespace detail

bool HasEmbeddedVmSupport() {
#if defined(VANTREL_EMBEDDED_JVM)
    return true;
#else
    return false;
#endif
}

std::filesystem::path DefaultBridgeJar() {
#if defined(VANTREL_EMBEDDED_JVM)
    return detail::BridgeJarLocation();
#else
    return {};
#endif
}

#if defined(VANTREL_EMBEDDED_JVM)
namespace {

using CreateJavaVmFunction = jint (*)(JavaVM**, void**, void*);

// The JVM library is loaded only when a VM is asked for, so a game that never starts one
// does not need it (nor link it): the one the options name, else $JAVA_HOME's, else the
// JDK's the kit was built with.
CreateJavaVmFunction loadJvmLibrary(const std::filesystem::path& chosen) {
    std::vector<std::filesystem::path> candidates;
    // A library named in the options is the sole candidate; if it fails, there is no fallback.
    // Otherwise a JAVA_HOME of /opt/jdk gives /opt/jdk/lib/server/libjvm.so.
    if (!chosen.empty()) {
        candidates.push_back(chosen);
    } else {
        if (const char* home = std::getenv("JAVA_HOME"); home && *home)
            candidates.push_back(std::filesystem::path(home) / "lib" / "server" / "libjvm.so");
#if defined(VANTREL_DEFAULT_LIBJVM)
        candidates.push_back(VANTREL_DEFAULT_LIBJVM);
#endif
    }
    std::string tried;
    for (const std::filesystem::path& library : candidates) {
        if (!tried.empty())
            tried += "; ";
        // Kept loaded for the life of the process, as the VM is.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            // Read at once, as a later dl call would replace the message.
            const char* why = dlerror();
            tried += library.string() + ": " + (why ? why : "cannot be loaded");
            continue;
        }
        if (void* symbol = dlsym(handle, "JNI_CreateJavaVM"))
            return reinterpret_cast<CreateJavaVmFunction>(symbol);
        tried += library.string() + ": has no JNI_CreateJavaVM";
    }
    throw std::runtime_error(
        "no Java VM library could be loaded (" +
        (tried.empty() ? std::string("none named") : tried) +
        "): set JAVA_HOME to a JDK, or EmbeddedVmOptions::jvmLibrary to its libjvm.so");
}

}  // namespace
#endif

void StartEmbeddedVm(const EmbeddedVmOptions& options) {
    std::lock_guard lock(detail::startMutex());
    if (IsVmRunning()) {
        throw std::logic_error("a Java VM already runs in this process (there is one per process)");
    }
#if !defined(VANTREL_EMBEDDED_JVM)
    (void)options;
    throw std::runtime_error("this build embeds no Java VM: configure it with VANTREL_WITH_JVM=ON");
#else
    const std::filesystem::path bridgeJar =
        options.bridgeJar.empty() ? DefaultBridgeJar() : options.bridgeJar;
    // Checked here because the VM silently skips missing class path entries, and the fault would
    // show up only as a class not found in install.
    if (bridgeJar.empty() || !std::filesystem::exists(bridgeJar)) {
        throw std::invalid_argument("the Java bridge jar is missing: '" + bridgeJar.string() + "'");
    }
    // The bridge jar comes first, so its classes win over others of the same name, as in
    // -Djava.class.path=/a/bridge.jar:/b/game.jar.
    std::string classPath = "-Djava.class.path=" + bridgeJar.string();
    for (const auto& entry : options.classPath) {
        classPath += ':';
        classPath += entry.string();
    }

    // In place before creation, as the VM may print while it starts.
    detail::vmOutput() = options.output;
    // With -Xrs the VM leaves signals such as SIGINT and SIGTERM to the host process.
    std::vector<std::string> texts{classPath, "-Xrs"};
    texts.insert(texts.end(), options.jvmOptions.begin(), options.jvmOptions.end());
    std::vector<JavaVMOption> vmOptions;
    // The options point into these strings, so texts must be complete before this loop and must
    // live until the VM is created; a later insertion could move them.
    for (auto& text : texts)
        vmOptions.push_back(JavaVMOption{text.data(), nullptr});
    static char vfprintfOption[] = "vfprintf";
    vmOptions.push_back(
        JavaVMOption{vfprintfOption, reinterpret_cast<void*>(&detail::printFromVm)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes creation fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const CreateJavaVmFunction createJavaVm = loadJvmLibrary(options.jvmLibrary);
    const jint status = createJavaVm(&vm, reinterpret_cast<void**>(&env), &args);
    // IsVmRunning knows just the VM installed here, so one created by other code in the process
    // shows up as JNI_EEXIST.
    if (status != JNI_OK) {
        throw std::runtime_error("JNI_CreateJavaVM failed with code " + std::to_string(status) +
                                 (status == JNI_EEXIST ? " (a VM was created before)" : ""));
    }
    detail::install(vm, env);
#endif
}

// Meant for a library's JNI_OnLoad, where FindClass uses the loader of the class that loads the
// library and so finds the app's classes. A further call once the VM is installed just returns the
// version.
jint OnLoad(JavaVM* vm) {
    std::lock_guard lock(detail::startMutex());
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    if (!IsVmRunning())
        detail::install(vm, env);
    return JNI_VERSION_1_6;
}

bool IsVmRunning() {
    return detail::installedVm().load(std::memory_order_acquire) != nullptr;
}

JavaVM* Vm() {
    return detail::installedVm().load(std::memory_order_acquire);
}

JNIEnv* CurrentEnv() {
    return detail::Env();
}

JavaObject CurrentActivity() {
    // Read anew at each call rather than cached, so a change of activity is seen.
    return JavaObject::GetStatic<JavaObject>(kPlayerClassName, "currentActivity");
}

bool HasCurrentActivity() {
    // The VM test comes first because reading the field needs a running VM.
    return IsVmRunning() && !CurrentActivity().IsNull();
}

// True when there is an activity to work with. Without one the answer is false, with a warning
// once per module if a VM runs and silently if none does.
bool TakesAndroidPlugin(std::string_view module, std::string_view onStub) {
    if (HasCurrentActivity())
        return true;
    if (IsVmRunning()) {
        static std::mutex mutex;
        static auto* warned = new std::set<std::string, std::less<>>();  // never destroyed
        bool first = false;
        {
            std::lock_guard lock(mutex);
            // second is true only for a newly inserted name, so of several threads asking for one
            // module a single one warns, after the lock is released.
            first = warned->emplace(module).second;
        }
        if (first) {
            EngineLog::Warning(std::string(module) +
                               ": a Java VM runs but the player has no current activity; " +
                               std::string(onStub));
        }
    }
    return false;
}

}  // namespace Vantrel::Engine::Java
