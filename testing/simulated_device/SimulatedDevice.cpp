#include "testing/simulated_device/SimulatedDevice.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Testing::Android {

using Engine::Java::JavaObject;

namespace detail {
// Defined by a generated one-function library (cmake/VantrelJarLocation.cmake): the build
// tree's jar for the kit's own build, the installed one for a game on the package.
const char* DeviceJarLocation() noexcept;
}  // namespace detail

std::filesystem::path SimulatedDevice::DeviceJar() {
    return detail::DeviceJarLocation();
}

void SimulatedDevice::StartVm(Engine::Java::EmbeddedVmOptions options) {
    if (Engine::Java::IsVmRunning())
        return;
    const std::filesystem::path jar = DeviceJar();
    if (jar.empty())
        throw std::runtime_error("this build made no simulated-device jar");
    options.classPath.insert(options.classPath.begin(), jar);
    // Options for a VM that lives as long as one launch: the classes mapped from the build's
    // archive when it is there and the VM starts with the build's own jars (the archive was
    // made for them: the VM checks it matches, and an installed copy's jars would not), the
    // quick compiler only, and the simplest collector.
    std::vector<std::string> quick = {"-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC"};
#if defined(VANTREL_DEVICE_ARCHIVE)
    if (jar == std::filesystem::path(VANTREL_DEVICE_ARCHIVE_JAR) &&
        std::filesystem::exists(VANTREL_DEVICE_ARCHIVE)) {
        quick.push_back("-Xshare:auto");
        quick.push_back(std::string("-XX:SharedArchiveFile=") + VANTREL_DEVICE_ARCHIVE);
    }
#endif
    options.jvmOptions.insert(options.jvmOptions.begin(), quick.begin(), quick.end());
    // More options for the device's VM, separated by spaces (a class list to dump, a log).
    if (const char* extra = std::getenv("VANTREL_DEVICE_JVM_OPTIONS")) {
        std::istringstream words{std::string(extra)};
        for (std::string w; words >> w;)
            options.jvmOptions.push_back(w);
    }
    Engine::Java::StartEmbeddedVm(options);
}

SimulatedDevice SimulatedDevice::Install() {
    return SimulatedDevice(JavaObject::CallStatic<JavaObject>(kDeviceClass, "install"));
}

JavaObject SimulatedDevice::Activity() const {
    return device.Call<JavaObject>("activity");
}

void SimulatedDevice::AwaitIdle(std::chrono::milliseconds timeout) const {
    device.Call("awaitIdle", static_cast<std::int64_t>(timeout.count()));
}

std::vector<std::string> SimulatedDevice::TakeFailures() const {
    return device.Call<std::vector<std::string>>("takeFailures");
}

void SimulatedDevice::AdvanceClockTo(std::chrono::milliseconds time,
                                     std::chrono::milliseconds timeout) const {
    device.Call("advanceClockAndWait", static_cast<std::int64_t>(time.count()),
                static_cast<std::int64_t>(timeout.count()));
}

void SimulatedDevice::AdvanceClock(std::chrono::milliseconds duration) const {
    AdvanceClockTo(ClockTime() + duration);
}

std::chrono::milliseconds SimulatedDevice::ClockTime() const {
    return std::chrono::milliseconds(device.Call<std::int64_t>("clockMillis"));
}

std::int32_t SimulatedDevice::PendingTimers() const {
    return device.Call<std::int32_t>("pendingTimers");
}

namespace {

// Moves the device clock to the runtime's real time once per frame.
class DeviceClockFollower final : public Engine::Behaviour {
public:
    explicit DeviceClockFollower(SimulatedDevice device) : device(std::move(device)) {}

    void Update() override {
        const auto now = std::chrono::milliseconds(
            static_cast<std::int64_t>(Engine::Runtime::Require().RealTime() * 1000.0));
        device.AdvanceClockTo(now);
    }

    // Between frames nothing happens on the device until its next timer is due: once the work
    // the last frame gave it has settled (what it posts to the main thread is then posted, so
    // this must be asked before the dispatcher is; the follower is made before the kit starts),
    // the frame whose clock reaches that timer is the next one the device needs. A little
    // early, so that the millisecond rounding in Update can never make it late.
    Engine::FrameWake NextWake() override {
        const auto next =
            device.Handle().Call<std::int64_t>("settleAndNextDueMillis", std::int64_t{10'000});
        if (next < 0)
            return Engine::FrameWake::Never();
        return Engine::FrameWake::AtRealTime(static_cast<double>(next) / 1000.0 - 1e-6);
    }

private:
    SimulatedDevice device;
};

}  // namespace

void SimulatedDevice::FollowRuntimeClock(Engine::Runtime& runtime) const {
    if (&runtime != Engine::Runtime::Current())
        throw std::logic_error("FollowRuntimeClock: the runtime is not the current one");
    Engine::SceneObject& object = Engine::SceneObject::Create("~SimulatedDeviceClock");
    object.DontDestroyOnLoad();
    object.AddComponent<DeviceClockFollower>(*this);
}

std::vector<JournalEntry> SimulatedDevice::Journal() const {
    std::vector<JournalEntry> entries;
    for (const JavaObject& e :
         JavaObject::CallStatic<std::vector<JavaObject>>(kJournalClass, "entries")) {
        entries.push_back(
            JournalEntry{e.Get<std::string>("target"), e.Get<std::string>("className"),
                         e.Get<std::string>("method"), e.Get<std::vector<std::string>>("args"),
                         e.Get<std::string>("thread"), e.Call<std::string>("line")});
    }
    return entries;
}

std::vector<std::string> SimulatedDevice::JournalLines() const {
    return JavaObject::CallStatic<std::vector<std::string>>(kJournalClass, "lines");
}

std::vector<std::string> SimulatedDevice::JournalLines(std::string_view method) const {
    std::vector<std::string> lines;
    for (const JournalEntry& e : Journal()) {
        if (e.method == method)
            lines.push_back(e.line);
    }
    return lines;
}

void SimulatedDevice::ClearJournal() const {
    JavaObject::CallStatic(kJournalClass, "clear");
}

void SimulatedDevice::SetApiLevel(std::int32_t level) const {
    device.Call("setApiLevel", level);
}

void SimulatedDevice::SetDisplay(std::int32_t widthPixels, std::int32_t heightPixels,
                                 std::int32_t navigationBarPixels, float density,
                                 float scaledDensity, std::int32_t densityDpi) const {
    device.Call("setDisplay", widthPixels, heightPixels, navigationBarPixels, density,
                scaledDensity, densityDpi);
}

void SimulatedDevice::SetSmallestScreenWidthDp(std::int32_t dp) const {
    device.Call("setSmallestScreenWidthDp", dp);
}

void SimulatedDevice::SetPackage(std::string_view name, std::string_view versionName,
                                 std::int32_t versionCode) const {
    device.Call("setPackage", name, versionName, versionCode);
}

void SimulatedDevice::SetLanguage(std::string_view languageTag) const {
    device.Call("setLanguage", languageTag);
}

void SimulatedDevice::PressDialogButton(std::int32_t which) const {
    device.Call("pressDialogButton", which);
}

JavaObject SimulatedDevice::ShowingDialog() const {
    return device.Call<JavaObject>("showingDialog");
}

bool SimulatedDevice::Touch(const JavaObject& view, float x, float y) const {
    return device.Call<bool>("touch", view, x, y);
}

std::vector<JavaObject> SimulatedDevice::ContentViews() const {
    return device.Call<std::vector<JavaObject>>("contentViews");
}

JavaObject SimulatedDevice::Sdk(std::string_view name) const {
    return device.Call<JavaObject>("sdk", name);
}

}  // namespace Vantrel::Testing::Android
