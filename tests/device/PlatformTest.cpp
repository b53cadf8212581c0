// The engine's platform information and address opening, which the native utilities use.

#include "vantrel/engine/base/Platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/engine/base/DesktopAddressOpener.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace Vantrel {
namespace {

using Engine::Platform;
using Engine::PlatformOptions;

// Only the part before the country and encoding counts, in either case: "de_DE.UTF-8" is looked up
// as "de", and "EN" matches like "en".
TEST(PlatformTest, NamesTheLanguageOfALocale) {
    EXPECT_EQ(Platform::LanguageOfLocale("de_DE.UTF-8"), "German");
    EXPECT_EQ(Platform::LanguageOfLocale("pt_BR"), "Portuguese");
    EXPECT_EQ(Platform::LanguageOfLocale("EN"), "English");
    EXPECT_EQ(Platform::LanguageOfLocale("zh_TW.Big5"), "Chinese");
    EXPECT_EQ(Platform::LanguageOfLocale("ja"), "Japanese");
    // A locale without a language, an empty one and an unlisted code all give "Unknown" instead of
    // an error. "english" fails as well, because the lookup takes codes and not names.
    for (const char* none : {"C", "C.UTF-8", "POSIX", "", "xx_YY", "english"})
        EXPECT_EQ(Platform::LanguageOfLocale(none), "Unknown") << none;
}

TEST(PlatformTest, ReportsWhatTheHostSetAndRecordsEveryOpenedAddress) {
    Testing::TempDir dir;
    std::vector<std::string> opened;
    PlatformOptions options;
    options.applicationVersion = "2.0.1";
    options.packageIdentifier = "com.example.game";
    options.systemLanguage = "French";
    options.cacheDirectory = dir.Path() / "tmp" / "cache";
    // The lambda writes to opened by reference, so opened is declared before the platform and
    // outlives it.
    options.addressOpener = [&](const std::string& a) { opened.push_back(a); };
    Platform platform(dir.Path() / "data", options);

    EXPECT_EQ(platform.DataDirectory(), dir.Path() / "data");
    EXPECT_EQ(platform.CacheDirectory(), dir.Path() / "tmp" / "cache");
    // The test makes neither "tmp" nor "cache", so the platform has to create the missing parent
    // as well.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "tmp" / "cache"));
    EXPECT_EQ(platform.ApplicationVersion(), "2.0.1");
    EXPECT_EQ(platform.PackageIdentifier(), "com.example.game");
    EXPECT_EQ(platform.SystemLanguage(), "French");

    platform.OpenAddress("https://a.example");
    platform.OpenAddress("https://b.example");
    EXPECT_EQ(platform.OpenedAddresses(),
              (std::vector<std::string>{"https://a.example", "https://b.example"}));
    // The opener gets the addresses in the order in which they are recorded, each once.
    EXPECT_EQ(opened, platform.OpenedAddresses());

    // Without an opener addresses are only recorded; without folders there is no cache.
    Platform bare({}, {});
    bare.OpenAddress("https://c.example");
    EXPECT_EQ(bare.OpenedAddresses(), std::vector<std::string>{"https://c.example"});
    // Without folders the path stays empty instead of becoming a "cache" folder relative to the
    // working directory.
    EXPECT_TRUE(bare.CacheDirectory().empty());
}

class DesktopAddressOpenerTest : public ::testing::Test {
protected:
    // A stand-in for xdg-open that writes how many arguments it got and each of them.
    std::filesystem::path FakeOpener() {
        const std::filesystem::path script = dir.Path() / "fake-open";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable and run. The script builds its output under a temporary
        // name and renames it at the end, so a reader that sees opened.txt sees all of it. It
        // finds the folder from its own path and needs no argument for that.
        std::ofstream(script)
            << "#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/opened.txt\"\n"
               "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
               "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
               "mv \"$out.tmp\" \"$out\"\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }

    // The opener's process runs beside the test, so the result is polled for: 500 waits of 10 ms,
    // at most about 5 s. If the file never comes, the stream fails to open and the result is an
    // empty string, which fails the comparison instead of hanging.
    std::string WaitForOutput() {
        const std::filesystem::path out = dir.Path() / "opened.txt";
        for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Testing::LogCapture log;
    Testing::TempDir dir;
};

TEST_F(DesktopAddressOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    const auto open = Engine::DesktopAddressOpener(FakeOpener().string());
    // A shell would split this at the space and the ampersand, and would run the parts in $( ) and
    // backticks. Passed as one argument it comes back unchanged after a count of 1.
    const std::string address =
        "https://example.com/a b?x=1&y=$(touch " + (dir.Path() / "pwned").string() + ");`id`|'\"";
    open(address);
    EXPECT_EQ(WaitForOutput(), "1\n[" + address + "]\n");
    // Checked after the output has arrived, when a shell would already have created the file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

TEST_F(DesktopAddressOpenerTest, RefusesWhatWouldBeReadAsAnOptionAndSaysWhenThereIsNoOpener) {
    const auto open = Engine::DesktopAddressOpener(FakeOpener().string());
    open("--help");
    open("");
    // An absence cannot be waited for, so a script started by mistake gets 100 ms to write its
    // file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "opened.txt"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "not an address, not opened: \"--help\""));

    // A missing program ends in a warning, not in an exception to the caller.
    Engine::DesktopAddressOpener("vantrel-no-such-opener")("https://example.com");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "vantrel-no-such-opener not found"));
}

}  // namespace
}  // namespace Vantrel
