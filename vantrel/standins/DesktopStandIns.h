#pragma once
/// @file
/// DesktopStandIns: the simulated Android device and SDKs for a desktop build of a game. It
/// starts the embedded Java VM with the Java doubles of Android, AppLovin MAX, Firebase and
/// Adjust, and makes the doubles' activity the engine player's current activity, so the kit
/// takes the same Android plugins a phone runs: ads load and fill, the consent dialog shows and
/// can be answered, remote variables arrive, all as a StandInPolicy says.
///
/// Installed with the package when the kit is built with VANTREL_DESKTOP_STANDINS=ON (the
/// default on the desktop with a JDK): find_package(Vantrel 0.1 REQUIRED COMPONENTS StandIns),
/// link Vantrel::standins. Main thread:
///
///   Engine::Runtime runtime(options);                    // with KitStartupHooks()
///   auto standIns = StandIns::DesktopStandIns::Start(runtime, standInOptions);
///   const KitStartResult started = StartKit(runtime);    // the kit now sees "a device"
///
/// One per process (the VM cannot be restarted); the device follows the runtime's real clock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/standins/StandInPolicy.h"

namespace Vantrel::Engine {
class Runtime;
}

namespace Vantrel::StandIns {

/// Where the stand-ins' pieces come from.
struct StandInOptions {
    /// The bridge jar; empty: the kit's own (for a game on the installed package the installed
    /// one, the package's Vantrel_BRIDGE_JAR).
    std::filesystem::path bridgeJar;
    /// The device jar; empty: the kit's own (for a game on the installed package the installed
    /// one, the package's Vantrel_DEVICE_JAR).
    std::filesystem::path deviceJar;
    /// The JVM library; empty: $JAVA_HOME's, then the kit build's JDK.
    std::filesystem::path jvmLibrary;
    /// The policy: `policy` when set, else the file when named, else StandInPolicy{}.
    std::optional<StandInPolicy> policy;
    /// A policy file (JSON of StandInPolicy), read when `policy` is not set.
    std::filesystem::path policyFile;
};

/// The simulated device and SDKs a desktop build of a game runs against. Made and used on the
/// game's main thread.
class DesktopStandIns {
public:
    /// Starts the VM (unless one runs), installs a fresh simulated device whose clock follows
    /// `runtime`, and applies the policy. Call after creating the runtime and before its
    /// Start, so that the kit's modules find the device when they are made. Throws
    /// std::runtime_error (the VM or a jar cannot be found: the message names them),
    /// std::invalid_argument for a bad policy, std::logic_error when the runtime has started.
    static DesktopStandIns Start(Engine::Runtime& runtime, const StandInOptions& options = {});

    /// Whether the consent dialog shows and waits for an answer (policy answer "ask").
    bool ConsentDialogShowing() const;
    /// The player answers the dialog: it closes and the kit hears the answer; std::logic_error
    /// when no dialog shows.
    void AnswerConsentDialog(bool granted);
    /// How many consent dialogs the SDK has shown.
    std::int32_t ConsentDialogsShown() const;
    /// What the doubles' UI and SDK threads threw (an app would have crashed on each); empty
    /// when all is well.
    std::vector<std::string> TakeFailures() const;

    /// The policy applied.
    const StandInPolicy& Policy() const { return policy; }

private:
    struct Device;  ///< the simulated device (the doubles' C++ side)
    DesktopStandIns() = default;

    StandInPolicy policy;
    std::int32_t answered = 0;
    std::shared_ptr<const Device> device;
};

}  // namespace Vantrel::StandIns
