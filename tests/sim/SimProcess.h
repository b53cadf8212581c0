/*
 * Starts a program in a child process with its output sent to files, waits for it, and returns the
 * exit code and both streams as strings. RunSim does this for the simulator, and the skipping
 * check builds on RunSim to play one scenario in two ways and compare the reports. The scratch
 * folder must exist beforehand and serve one run at a time, because the capture files have fixed
 * names. Include gtest before this header, whose last function uses its macros.
 */
#pragma once
// Runs the simulator program as a user would and keeps what it printed.

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Vantrel::Testing {

struct SimRun {
    int exitCode = -1;  // -signal when a signal ended it
    std::string out;
    std::string err;
};

// Binary mode keeps every byte for exact comparisons. A file that cannot be opened gives an empty
// string, so callers comparing two files should also check that there is something to compare.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline SimRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch) {
    const std::filesystem::path outFile = scratch / "stdout.txt";
    const std::filesystem::path errFile = scratch / "stderr.txt";
    // Capturing to files rather than pipes lets the child print any amount while the parent only
    // waits.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv needs the null to find the end of the list. It returns only on failure, and _exit
        // then ends the child with 127 without running the test program's exit handlers.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    SimRun run;
    // The exit status has meaning only after a normal exit. A child ended by SIGKILL, signal 9,
    // gives -9.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    // Leaves in the folder only what the program itself wrote, which the bad options test relies
    // on when it expects no files.
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

// The simulator this build made.
inline SimRun RunSim(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    return RunProgram(VANTREL_SIM_PROGRAM, args, scratch);
}

// The sample scenarios' names (assets/scenarios), sorted.
inline std::vector<std::string> SampleScenarios() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(VANTREL_SOURCE_ASSETS) / "scenarios")) {
        if (e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the generated tests in the same order
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// Plays `scenario` frame by frame (--every-frame) and with idle frames skipped (the default),
// each on a fresh data folder under `scratch`; expects both to finish with code 0 and the same
// text and JSON reports, byte for byte.
inline void ExpectSkippingReportsAsSteppingDoes(const std::string& scenario,
                                                const std::vector<std::string>& extra,
                                                const std::filesystem::path& scratch) {
    std::string text[2], json[2];
    for (int way = 0; way < 2; ++way) {
        // With a shared folder the second run would start from the progress the first one saved.
        const std::filesystem::path dir = scratch / (way == 0 ? "stepped" : "skipped");
        std::filesystem::create_directories(dir);
        std::vector<std::string> args = {"--scenario", scenario,
                                         "--data",     (dir / "data").string(),
                                         "--json",     (dir / "r.json").string(),
                                         "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (way == 0)
            args.push_back("--every-frame");
        const SimRun r = RunSim(args, dir);
        EXPECT_EQ(r.exitCode, 0) << scenario << (way == 0 ? " stepped\n" : " skipped\n") << r.out
                                 << r.err;
        text[way] = r.out;
        json[way] = ReadFile(dir / "r.json");
    }
    // Two empty outputs would compare equal, so this makes sure there is a report.
    EXPECT_FALSE(text[0].empty());
    EXPECT_EQ(text[0], text[1]) << scenario;
    EXPECT_EQ(json[0], json[1]) << scenario;
}

}  // namespace Vantrel::Testing
