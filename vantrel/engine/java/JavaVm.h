#pragma once
/// @file
/// Access to the process's Java VM. On Android the app's library calls OnLoad from its
/// JNI_OnLoad; on the desktop StartEmbeddedVm creates OpenJDK's VM inside the process. Either
/// way there is one VM per process and it is never destroyed. Classes are loaded through the
/// application class loader cached here, because threads attached from native code only see
/// the system class loader on Android.

#include <jni.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel::Engine::Java {

/// The engine's player class; its static "currentActivity" is the activity the game runs in.
inline constexpr std::string_view kPlayerClassName = "com.vantrel.engine.Player";

/// How StartEmbeddedVm sets up the desktop VM.
struct EmbeddedVmOptions {
    /// Jars and folders on the class path besides the bridge jar.
    std::vector<std::filesystem::path> classPath;
    /// Options for the VM ("-Xcheck:jni", "-Xmx256m", "-Dkey=value").
    std::vector<std::string> jvmOptions;
    /// The bridge jar; empty: the kit's own (DefaultBridgeJar()).
    std::filesystem::path bridgeJar;
    /// The JVM library, loaded when the VM starts (the kit does not link it); empty:
    /// $JAVA_HOME/lib/server/libjvm.so, then that of the JDK the kit was built with.
    std::filesystem::path jvmLibrary;
    /// Receives what the VM itself prints (its warnings, -Xcheck:jni reports), from any thread;
    /// empty: standard error.
    std::function<void(std::string_view)> output;
};

/// Whether this build can embed a desktop VM (VANTREL_WITH_JVM).
bool HasEmbeddedVmSupport();
/// The kit's bridge jar: in the kit's own build the jar of its build tree; for a game built
/// on the installed package the installed jar (the package's Vantrel_BRIDGE_JAR). An empty
/// path when the kit was built without javac or cannot embed a desktop VM (on Android the
/// app ships the jar and its VM has it).
std::filesystem::path DefaultBridgeJar();

/// Creates the VM in this process with the bridge jar on its class path. The calling thread
/// stays attached. Throws std::logic_error when a VM already runs, std::runtime_error when this
/// build embeds no VM or the VM cannot be created.
void StartEmbeddedVm(const EmbeddedVmOptions& options);

/// Installs the bridge on a VM that loaded the app's library (call it from JNI_OnLoad, on the
/// thread that loads the library); returns the JNI version for JNI_OnLoad to return.
jint OnLoad(JavaVM* vm);

/// Whether the process has a VM (embedded or the app's). Any thread.
bool IsVmRunning();
/// The process's VM, or nullptr.
JavaVM* Vm();
/// The calling thread's environment, attaching the thread when needed.
JNIEnv* CurrentEnv();

/// The engine player's current activity; a null object when there is none.
JavaObject CurrentActivity();
/// A VM runs and the player has an activity: the kit then takes its Android plugins.
bool HasCurrentActivity();

/// The one rule by which an SDK-backed module chooses its plugin: the Android plugin whenever
/// HasCurrentActivity(). With a VM but no activity, the engine log gets one warning per module
/// for the process, "<module>: a Java VM runs but the player has no current activity;
/// <onStub>" (what the module's stub means for its calls). Any thread.
bool TakesAndroidPlugin(std::string_view module, std::string_view onStub);

}  // namespace Vantrel::Engine::Java
