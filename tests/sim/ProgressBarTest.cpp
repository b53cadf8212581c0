// The progress bar: its line (players done, rate, time left), and the program drawing it on a
// terminal and writing nothing extra when standard error is not one.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "apps/sim/ProgressBar.h"
#include "tests/common/TempDir.h"
#include "tests/sim/SimProcess.h"

namespace Vantrel::Testing {
namespace {

using Sim::ProgressBar;

// The bar has 40 cells, so 1 of 4 players fills 10. That player took 2 s, a rate of 0.50/s, and
// the 3 remaining need 3 / 0.5 = 6 s.
TEST(ProgressBarTest, TheLineSaysPlayersDoneRateAndTimeLeft) {
    struct Case {
        std::int64_t done, total;
        double elapsed;
        std::string note, line;
    };
    // With nobody done there is no rate to divide by, so the time left is "--". In the third case
    // 10 players remain at 30 / 3725 per second, about 1242 s or 20:42. The displayed rate of 0.01
    // would give 1000 s, so the estimate must use the unrounded rate. Once all are done, "done"
    // replaces the time left.
    const std::vector<Case> cases{
        {0, 4, 0, "",
         "[........................................] 0/4 players  0.00/s  0:00 elapsed  -- left"},
        {1, 4, 2, "",
         "[##########..............................] 1/4 players  0.50/s  0:02 elapsed  0:06 left"},
        {30, 40, 3725, "launch 2",
         "[##############################..........] 30/40 players  0.01/s  "
         "1:02:05 elapsed  20:42 left  launch 2"},
        {4, 4, 8, "",
         "[########################################] 4/4 players  0.50/s  0:08 elapsed  done"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBar::Line(c.done, c.total, c.elapsed, c.note), c.line);
}

TEST(ProgressBarTest, DrawsOnlyWhenEnabled) {
    std::ostringstream off, on;
    {
        // The inner scope destroys the bar before the stream is read, so anything written at its
        // end is checked too.
        ProgressBar bar(2, false, &off);
        bar.Add(1);
        bar.Add(1);
    }
    EXPECT_EQ(off.str(), "");
    {
        ProgressBar bar(2, true, &on);
        bar.Add(1);
        bar.Add(1);  // the last player always draws
    }
    // The carriage return moves to the start of the line, so a new drawing replaces the previous
    // one on a terminal.
    EXPECT_NE(on.str().find("\r[########################################] 2/2 players"),
              std::string::npos)
        << on.str();
    EXPECT_EQ(on.str().back(), '\n') << "the finished bar ends its line";
}

// Runs the simulator with standard error on a pseudo-terminal (standard output to a file);
// returns what the terminal showed.
std::string runOnTerminal(const std::vector<std::string>& args, const std::filesystem::path& dir,
                          int* exitCode) {
    int master = -1, slave = -1;
    // On this path *exitCode keeps the caller's value.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return "openpty failed";
    const std::string program = VANTREL_SIM_PROGRAM;
    const std::string out = (dir / "out.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master);
        ::dup2(slave, 2);
        // Standard output goes to a file so that the terminal receives standard error alone.
        std::FILE* f = std::fopen(out.c_str(), "w");
        if (f)
            ::dup2(::fileno(f), 1);
        // The pointers refer to strings that live until execv replaces the process. The list must
        // end with a null pointer, and exit code 127 below tells the parent that execv failed.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(slave);
    // The parent has to close its own copy of the slave first. While it held one, the terminal
    // would still have a user and read would not report the end.
    std::string shown;
    char buffer[4096];
    for (;;) {
        // The wait of 60000 ms starts afresh on every pass, so it limits a minute of silence and
        // not the whole run.
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0)
            break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;  // EIO once the program (the last holder of the terminal) has ended
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    // The child is reaped after its output is drained. Waiting first could block both sides once
    // the terminal's buffer filled up. An end by signal is reported as -1.
    int status = 0;
    ::waitpid(pid, &status, 0);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
}

TEST(ProgressBarTest, TheProgramDrawsTheBarOnATerminalOnly) {
    TempDir dir;
    const std::vector<std::string> args{"--scenario",
                                        std::string(VANTREL_TEST_DATA) + "/short.json",
                                        "--players",
                                        "3",
                                        "--jobs",
                                        "3",
                                        "--no-device",
                                        "--data",
                                        (dir.Path() / "d").string()};
    int code = -1;
    const std::string shown = runOnTerminal(args, dir.Path(), &code);
    EXPECT_EQ(code, 0) << shown;
    EXPECT_NE(shown.find("3/3 players"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/s  "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" done"), std::string::npos) << shown;

    auto quiet = args;
    quiet.push_back("--quiet");
    EXPECT_EQ(runOnTerminal(quiet, dir.Path(), &code), "") << "--quiet draws no bar";
    EXPECT_EQ(code, 0);

    // These are the first run's arguments, without --quiet, so the silence comes from standard
    // error not being a terminal.
    const SimRun piped = RunSim(args, dir.Path());
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "") << "nothing extra when standard error is not a terminal";
}

}  // namespace
}  // namespace Vantrel::Testing
