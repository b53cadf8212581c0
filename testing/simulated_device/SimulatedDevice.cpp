#include "testing/simulated_device/SimulatedDevice.h"

#include <stdexcept>

#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/Runtime.h"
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
