#pragma once
// The C++ side of the simulated Android device (the Java doubles in this folder): starts the
// embedded VM with the bridge and device jars, installs a fresh device whose activity becomes
// the engine player's current activity, scripts it, waits for it and reads its journal. Tests
// use it through tests/java/JvmFixture.h; the session simulator uses it directly.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/engine/java/Java.h"

namespace Vantrel::Engine {
class Runtime;
}

namespace Vantrel::Testing::Android {

inline constexpr std::string_view kDeviceClass = "com.vantrel.testing.android.SimulatedDevice";
inline constexpr std::string_view kJournalClass = "com.vantrel.testing.android.Journal";

// Android's DialogInterface buttons.
inline constexpr std::int32_t kButtonPositive = -1;
inline constexpr std::int32_t kButtonNegative = -2;
inline constexpr std::int32_t kButtonNeutral = -3;

// One call a double received.
struct JournalEntry {
    std::string target;             // "FrameLayout#2"; the class name for statics and constructors
    std::string className;          // the receiver's class ("android.widget.FrameLayout")
    std::string method;             // "<init>" for a constructor
    std::vector<std::string> args;  // as the journal shows them: "\"text\"", "5L", "1.5f"
    std::string thread;  // "vantrel-ui", "vantrel-sdk-applovin-1", the main thread's name
    std::string line;    // "FrameLayout#2.setVisibility(8)"
};

class SimulatedDevice {
public:
    // The device jar: this build tree's in the kit's own build, the installed one for a game
    // on the package; empty when the build made none.
    static std::filesystem::path DeviceJar();

    // Starts the embedded VM with the bridge and device jars on the class path, unless a VM
    // already runs. `options` may add jars and VM options.
    static void StartVm(Engine::Java::EmbeddedVmOptions options = {});

    // Replaces the device with a fresh one (threads, display, journal) and makes its activity
    // the engine player's current activity. Needs the VM.
    static SimulatedDevice Install();

    const Engine::Java::JavaObject& Handle() const { return device; }
    Engine::Java::JavaObject Activity() const;

    // Waits until the UI thread and the SDK threads are idle; throws JavaException
    // (IllegalStateException) when they are still busy after `timeout`.
    void AwaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // What the UI and SDK threads threw since the last call (stack traces); an app would have
    // crashed on each.
    std::vector<std::string> TakeFailures() const;

    // The device clock (milliseconds since the device was installed), which the SDK doubles
    // schedule their callbacks on. AdvanceClockTo moves it forward (never back) through every
    // due time on the way, waiting at each until the device is idle; AdvanceClock moves it by a
    // duration. FollowRuntimeClock makes the clock follow the runtime's real time: every frame
    // a persistent behaviour waits for the device, moves the clock to RealTime and waits again,
    // so what the SDK does between two frames is the same on every run.
    void AdvanceClockTo(std::chrono::milliseconds time,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    void AdvanceClock(std::chrono::milliseconds duration) const;
    std::chrono::milliseconds ClockTime() const;
    // Timers still waiting for the clock.
    std::int32_t PendingTimers() const;
    void FollowRuntimeClock(Engine::Runtime& runtime) const;

    std::vector<JournalEntry> Journal() const;
    std::vector<std::string> JournalLines() const;
    // The lines of the calls of one method, in order.
    std::vector<std::string> JournalLines(std::string_view method) const;
    void ClearJournal() const;

    void SetApiLevel(std::int32_t level) const;
    void SetDisplay(std::int32_t widthPixels, std::int32_t heightPixels,
                    std::int32_t navigationBarPixels, float density, float scaledDensity,
                    std::int32_t densityDpi) const;
    void SetSmallestScreenWidthDp(std::int32_t dp) const;
    void SetPackage(std::string_view name, std::string_view versionName,
                    std::int32_t versionCode) const;
    void SetLanguage(std::string_view languageTag) const;

    // The user presses a button of the showing dialog; returns once it has been handled.
    void PressDialogButton(std::int32_t which) const;
    // The dialog shown last that still shows (an android.app.AlertDialog), or null.
    Engine::Java::JavaObject ShowingDialog() const;
    // The user touches a view (down, then up) on the UI thread; true when it consumed the touch.
    bool Touch(const Engine::Java::JavaObject& view, float x = 0, float y = 0) const;
    // The views added to the activity with "addContentView", in order.
    std::vector<Engine::Java::JavaObject> ContentViews() const;
    // The executor of a simulated SDK's callback threads.
    Engine::Java::JavaObject Sdk(std::string_view name) const;

private:
    explicit SimulatedDevice(Engine::Java::JavaObject device) : device(std::move(device)) {}

    Engine::Java::JavaObject device;
};

}  // namespace Vantrel::Testing::Android
