// The HTML report opened in headless Chromium: it renders its timelines with no console error
// and fetches nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/common/TempDir.h"
#include "tests/sim/SimProcess.h"

namespace Vantrel::Testing {
namespace {

// Checks that the page fetches nothing, then renders it in headless Chromium and returns its
// DOM (standard output) and console (standard error).
SimRun OpenInChromium(const std::filesystem::path& page, const TempDir& dir) {
    const std::string chromium = "/usr/bin/chromium";
    if (!std::filesystem::exists(chromium)) {
        ADD_FAILURE() << "scripts/setup installs chromium";
        return {};
    }
    const std::string html = ReadFile(page);
    EXPECT_EQ(html.find("http://"), std::string::npos) << "the page must work offline";
    EXPECT_EQ(html.find("https://"), std::string::npos) << "the page must work offline";

    std::vector<std::string> args{"--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + (dir.Path() / "profile").string(),
                                  "--enable-logging=stderr",
                                  "--v=0",
                                  "--dump-dom",
                                  "file://" + page.string()};
    if (::geteuid() == 0)
        args.insert(args.begin(), "--no-sandbox");
    return RunProgram(chromium, args, dir.Path());
}

TEST(HtmlReportBrowserTest, RendersInHeadlessChromiumWithoutConsoleErrors) {
    TempDir dir;
    const auto page = dir.Path() / "report.html";
    const SimRun sim = RunSim(
        {"--scenario", std::string(VANTREL_TEST_DATA) + "/short.json", "--players", "3",
         "--no-device", "--quiet", "--data", (dir.Path() / "d").string(), "--html", page.string()},
        dir.Path());
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    const SimRun browser = OpenInChromium(page, dir);
    ASSERT_EQ(browser.exitCode, 0) << browser.err;
    // The page's script ran and counted its timelines: one per launch of the first player.
    EXPECT_NE(browser.out.find("data-timelines=\"2\""), std::string::npos)
        << browser.out.substr(0, 400);
    EXPECT_NE(browser.out.find("class=\"histogram\""), std::string::npos);
    EXPECT_EQ(browser.err.find(":CONSOLE"), std::string::npos) << browser.err;
    EXPECT_EQ(browser.err.find("Uncaught"), std::string::npos) << browser.err;
}

// The device matrix's page: a screen picture per device, with its banners, and the paired
// distributions, rendered with no console error. The banners come from the simulated device
// (the program embeds the JVM when the build has one; without it the screens show none).
TEST(HtmlReportBrowserTest, DeviceMatrixPageShowsEveryScreenWithoutConsoleErrors) {
    TempDir dir;
    const auto page = dir.Path() / "devices.html";
    const SimRun sim =
        RunSim({"--scenario", std::string(VANTREL_TEST_DATA) + "/compare/devices.json", "--devices",
                "--players", "2", "--quiet", "--data", (dir.Path() / "d").string(), "--html",
                page.string()},
               dir.Path());
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    const SimRun browser = OpenInChromium(page, dir);
    ASSERT_EQ(browser.exitCode, 0) << browser.err;
    EXPECT_NE(browser.out.find("data-screens=\"3\""), std::string::npos)
        << browser.out.substr(0, 400);
    EXPECT_NE(browser.out.find("data-distributions=\""), std::string::npos);
    EXPECT_EQ(browser.out.find("data-distributions=\"0\""), std::string::npos);
    EXPECT_NE(browser.out.find("class=\"safe-area\""), std::string::npos);
#if VANTREL_SIM_HAS_JVM
    EXPECT_NE(browser.out.find("class=\"banner\""), std::string::npos);
#endif
    EXPECT_EQ(browser.err.find(":CONSOLE"), std::string::npos) << browser.err;
    EXPECT_EQ(browser.err.find("Uncaught"), std::string::npos) << browser.err;
}

}  // namespace
}  // namespace Vantrel::Testing
