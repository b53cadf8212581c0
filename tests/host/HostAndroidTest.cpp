// GameHost and the Activity's side on the simulated device: the data folder from
// getFilesDir, the assets from the package's AssetManager, the lifecycle notes of VantrelHost
// applied on the game thread's next frame, and errors from the Activity's side kept as Java
// exceptions or statuses, never a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/java/JvmFixture.h"
#include "vantrel/core/AppConfig.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/java/Java.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/host/GameHost.h"
#include "vantrel/host/android/PackageAssetSource.h"
#include "vantrel/vantrel.h"

namespace Vantrel::Testing {
namespace {

using Engine::Java::JavaException;
using Engine::Java::JavaObject;

// Runs GameHost on the simulated device, and the C interface in the last test, through start-up,
// frames and quitting. SetUp points the device at two temporary folders, one for the app's files
// and one for the package's assets, before a host is made, since the host reads both while it
// starts. Static Java methods of kHost play the Activity's part: once AttachVm has bound the
// natives, they leave notes that the host applies in its next Tick. Failures are looked for where
// each layer puts them: the start result, the log, a C++ exception or a C status.
constexpr std::string_view kHost = Host::kHostClassName;

// Appends each pause note to a vector the test owns, so that the number and order of calls can be
// compared in one go.
class PauseRecorder : public Engine::Behaviour {
public:
    explicit PauseRecorder(std::vector<bool>& heard) : heard(heard) {}
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }

private:
    std::vector<bool>& heard;
};

class HostAndroidTest : public JvmFixture {
protected:
    // The base SetUp goes first because the steps below use the device it prepares. The folders
    // come before copy_file, which does not create missing parent folders.
    void SetUp() override {
        JvmFixture::SetUp();
        runtime.reset();  // the host makes the process's runtime
        std::filesystem::create_directories(files);
        std::filesystem::create_directories(package);
        std::filesystem::copy_file(VANTREL_SAMPLE_ASSETS "/AppConfig.json",
                                   package / "AppConfig.json");
        device.Handle().Call("setDirectories", files.string(), (data.Path() / "cache").string());
        device.Handle().Call("setAssetsFolder", package.string());
    }

    // For the host's static methods without arguments. A Java error in the method comes out of
    // here as a JavaException.
    void Post(std::string_view method) const { JavaObject::CallStatic(kHost, method); }

    // Both paths build on the base fixture's data member, which is constructed before them; the
    // folders themselves exist only from SetUp on.
    std::filesystem::path files = data.Path() / "files";
    std::filesystem::path package = data.Path() / "package-assets";
};

TEST_F(HostAndroidTest, TheHostTakesTheActivitysFilesFolderAndPackageAssets) {
    // Empty options name no folder, so the host has to ask the device.
    Host::GameHost host({});
    EXPECT_TRUE(host.StartResult().Ok()) << host.StartResult().ToString();
    EXPECT_EQ(host.DataDirectory(), files);
    ASSERT_NE(AppConfig::Instance(), nullptr);  // read from the package during start-up
    // The journal keeps the calls in order, so its front entry is the first asset opened.
    const std::vector<std::string> opened = device.JournalLines("open");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), "AssetManager#1.open(\"AppConfig.json\")");
    EXPECT_EQ(host.Runtime().Assets().Root(), std::filesystem::path());  // not a folder
    host.Quit();
    EXPECT_TRUE(std::filesystem::exists(files / "settings.sqlite"));
}

TEST_F(HostAndroidTest, PackageAssetsMissOrFailAsFilesDo) {
    // The JSON is well formed and only the type of one member is wrong, so the error can name that
    // member. The stream is a temporary that closes at the end of the statement, before the file
    // is loaded.
    std::ofstream(package / "Broken.json")
        << R"({"AdManager": {"InterstitialAdIntervalTimeSec": "soon"}})";
    Engine::DataAssets assets(std::make_shared<Host::PackageAssetSource>(device.Activity()));
    // A missing asset is a null result, a malformed one throws, and a name that climbs out of the
    // package is refused as a bad argument.
    EXPECT_EQ(assets.Load<AppConfig>("NoSuchAsset"), nullptr);
    EXPECT_NE(assets.Load<AppConfig>("AppConfig"), nullptr);
    try {
        assets.Load<AppConfig>("Broken");
        FAIL() << "a malformed asset loaded";
    } catch (const Engine::JsonRecordError& e) {
        EXPECT_EQ(e.File(), "package:assets/Broken.json");
        EXPECT_NE(e.Member().find("InterstitialAdIntervalTimeSec"), std::string::npos) << e.what();
    }
    EXPECT_THROW(assets.Load<AppConfig>("../files/AppConfig"), std::invalid_argument);
}

TEST_F(HostAndroidTest, AConfigurationMissingFromThePackageIsAStartFailureNamingIt) {
    std::filesystem::remove(package / "AppConfig.json");
    Host::GameHost host({});
    ASSERT_FALSE(host.StartResult().Ok());
    EXPECT_NE(host.StartResult().ToString().find("package:assets/AppConfig.json"),
              std::string::npos)
        << host.StartResult().ToString();
    // A failed start does not end the game: the frame still runs and asks for more.
    EXPECT_TRUE(host.Tick(0.016));
    host.Quit();
}

TEST_F(HostAndroidTest, TheSoundGoesWhereTheGameSays) {
    {
        // The inner scope destroys the first host before the second is made, so the two never
        // exist together.
        Host::GameHost host({});
        EXPECT_EQ(host.Runtime().Options().audioOutput, Engine::AudioOutputChoice::Null);
        host.Quit();
    }
    Host::HostOptions options;
    options.audioOutput = Engine::AudioOutputChoice::Device;
    Host::GameHost host(std::move(options));
    EXPECT_EQ(host.Runtime().Options().audioOutput, Engine::AudioOutputChoice::Device);
    host.Quit();
}

TEST_F(HostAndroidTest, AudioClipsComeFromThePackageToo) {
    std::filesystem::create_directories(package / "audio");
    std::filesystem::copy_file(VANTREL_SOURCE_ASSETS "/audio/se/clear.wav",
                               package / "audio/clear.wav");
    std::filesystem::copy_file(VANTREL_SOURCE_ASSETS "/audio/se/chime.ogg",
                               package / "audio/chime.ogg");
    Host::GameHost host({});
    Engine::AudioMixer& mixer = host.Runtime().Audio();
    // Decoded straight from the source file as the reference: equal frames and rate show that
    // reading through the package changes neither.
    const auto fromFile = Engine::AudioClip::Decode(
        std::filesystem::path(VANTREL_SOURCE_ASSETS "/audio/se/clear.wav"));
    const auto clip = mixer.LoadClip("audio/clear.wav");
    ASSERT_NE(clip, nullptr);
    // The name drops the folder and the extension: audio/clear.wav becomes clear.
    EXPECT_EQ(clip->Name(), "clear");
    EXPECT_EQ(clip->Frames(), fromFile->Frames());
    EXPECT_EQ(clip->SampleRate(), fromFile->SampleRate());
    EXPECT_EQ(mixer.LoadClip("audio/clear.wav"), clip);  // decoded once
    EXPECT_NE(mixer.LoadClip("audio/chime.ogg"), nullptr);
    // The mixer answers null and logs the package path, where DataAssets throws on a malformed
    // file.
    EXPECT_EQ(mixer.LoadClip("audio/none.wav"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "package:assets/audio/none.wav"));
    std::ofstream(package / "audio/broken.wav") << "not a sound";
    EXPECT_EQ(mixer.LoadClip("audio/broken.wav"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "package:assets/audio/broken.wav"));
    EXPECT_EQ(mixer.LoadClip("../files/x.wav"), nullptr);
    host.Quit();
}

TEST_F(HostAndroidTest, LifecycleNotesReachTheGameThreadAtItsNextFrame) {
    // Before the library has bound its natives the Activity hears a clear Java error.
    try {
        // Must come before AttachVm below, which binds the natives this call has to find missing.
        Post("onPause");
        FAIL() << "onPause passed without the kit's natives";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.IllegalStateException");
        EXPECT_NE(e.JavaMessage().find("System.loadLibrary"), std::string::npos) << e.what();
    }
    ASSERT_NE(Host::AttachVm(Engine::Java::Vm()), JNI_ERR);
    JavaObject::CallStatic(kHost, "onCreate", device.Activity());

    Host::GameHost host({});
    std::vector<bool> heard;
    Engine::SceneObject::Create("recorder").AddComponent<PauseRecorder>(heard);
    // A frame with no notes waiting; the recorder must still be empty after it.
    ASSERT_TRUE(host.Tick(0.016));
    Post("onPause");
    JavaObject::CallStatic(kHost, "onWindowFocusChanged", false);
    EXPECT_TRUE(heard.empty());  // nothing runs on the Activity's thread
    ASSERT_TRUE(host.Tick(0.016));
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(host.Paused());
    EXPECT_FALSE(host.HasFocus());
    Post("onPause");  // twice: still one pause
    // heard already holds true. The repeated pause adds nothing and the resume adds false, which
    // gives {true, false} after one frame.
    Post("onResume");
    ASSERT_TRUE(host.Tick(0.016));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The destroy note ends the game by itself: the next Tick returns false and the host has quit
    // without a call to Quit.
    JavaObject::CallStatic(kHost, "onDestroy", device.Activity());
    EXPECT_FALSE(host.Tick(0.016));
    EXPECT_TRUE(host.HasQuit());
    EXPECT_TRUE(
        JavaObject::GetStatic<JavaObject>("com.vantrel.engine.Player", "currentActivity").IsNull());
}

TEST_F(HostAndroidTest, TheActivitysJavaErrorsStayJavaOrBecomeAStatus) {
    ASSERT_NE(Host::AttachVm(Engine::Java::Vm()), JNI_ERR);
    // A null activity is refused with a Java exception, which the bridge turns into a
    // JavaException.
    EXPECT_THROW(JavaObject::CallStatic(kHost, "onCreate", JavaObject()), JavaException);

    // The activity throws where the kit asks it for its files folder.
    JavaObject::CallStatic("com.vantrel.testing.android.Journal", "throwOn",
                           std::string(device.Activity().ClassName()) + ".getFilesDir");
    // Null options make the kit ask the activity for its folder, which runs into the injected
    // fault. The C interface reports it as a status and keeps the exception's text for
    // vantrel_last_error.
    EXPECT_EQ(vantrel_start(nullptr), VANTREL_ERROR_JAVA);
    EXPECT_NE(std::string(vantrel_last_error()).find("InjectedFault"), std::string::npos)
        << vantrel_last_error();
    JavaObject::CallStatic("com.vantrel.testing.android.Journal", "clearThrows");
    // Succeeds in the same process because the failed start left nothing started.
    ASSERT_EQ(vantrel_start(nullptr), VANTREL_OK) << vantrel_last_error();
    EXPECT_EQ(vantrel_tick(0.016), VANTREL_OK);
    EXPECT_EQ(vantrel_quit(), VANTREL_OK);
    EXPECT_TRUE(std::filesystem::exists(files / "settings.sqlite"));
}

}  // namespace
}  // namespace Vantrel::Testing
