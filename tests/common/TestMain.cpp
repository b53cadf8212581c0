// The main of every test program. The kit's services are process-wide (manager instances,
// the module cache, the dispatcher, the SDK initializer), so each test needs a process of its
// own. CTest already starts one per test; a program run whole lists the tests its filter
// selects and runs each in a child process (this same program with a one-test filter),
// several at a time, then prints what passed and failed. VANTREL_TEST_IN_PROCESS=1 runs the
// selection in this process instead, as plain GoogleTest would; VANTREL_TEST_JOBS sets how
// many children run at once (default: the number of cores). The children run on the pool the
// simulator uses too (testing/child_pool).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/child_pool/ChildPool.h"

extern char** environ;

namespace {

using namespace Vantrel::Testing;

constexpr const char* kInProcess = "VANTREL_TEST_IN_PROCESS";

std::string selfPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error("cannot find this test program: " + error.message());
    return path.string();
}

// This program's environment with the in-process marker set: what a child runs with.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, kInProcess, std::strlen(kInProcess)) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back(std::string(kInProcess) + "=1");
    return env;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The full names of the tests `passThrough` selects, in GoogleTest's order.
std::vector<std::string> listTests(const std::string& self,
                                   const std::vector<std::string>& passThrough,
                                   const std::filesystem::path& scratch) {
    std::vector<std::string> args = passThrough;
    args.emplace_back("--gtest_list_tests");
    const auto out = scratch / "list.txt";
    const int status = WaitChild(SpawnProgram(self, args, childEnvironment(), out));
    const std::string text = readFile(out);
    if (!ExitedCleanly(status))
        throw std::runtime_error("listing the tests failed (it " + DescribeExit(status) + "):\n" +
                                 text);
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line, suite;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        const std::string head = line.substr(0, line.find("  #"));
        if (head.front() != ' ') {
            suite = head;  // "Suite." (a type or value parameter may follow after "  #")
            while (!suite.empty() && suite.back() == ' ')
                suite.pop_back();
        } else {
            const auto first = head.find_first_not_of(' ');
            auto name = head.substr(first);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            names.push_back(suite + name);
        }
    }
    return names;
}

int runEachInChild(int argc, char** argv) {
    const std::string self = selfPath();
    std::vector<std::string> passThrough;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("--gtest_output"))
            passThrough.emplace_back(arg);
    }
    char templ[] = "/tmp/vantrel-tests-XXXXXX";
    if (!mkdtemp(templ))
        throw std::runtime_error(std::string("cannot make a scratch folder: ") +
                                 std::strerror(errno));
    const std::filesystem::path scratch = templ;

    const auto names = listTests(self, passThrough, scratch);
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    if (const char* value = std::getenv("VANTREL_TEST_JOBS"); value && std::atoi(value) > 0)
        jobs = static_cast<unsigned>(std::atoi(value));

    std::cout << "[==========] Running " << names.size() << " tests, each in a process of its own ("
              << jobs << " at a time)" << std::endl;
    std::vector<std::string> childArgs;
    for (const auto& a : passThrough) {
        if (!std::string_view(a).starts_with("--gtest_filter"))
            childArgs.push_back(a);
    }
    const std::vector<std::string> env = childEnvironment();
    auto outputOf = [&scratch](std::size_t test) {
        return scratch / ("test-" + std::to_string(test) + ".txt");
    };
    std::vector<std::string> failed;
    std::size_t passed = 0;
    RunInChildren(
        names.size(), jobs,
        [&](std::size_t test) -> std::optional<pid_t> {
            std::vector<std::string> args = childArgs;
            args.push_back("--gtest_filter=" + names[test]);
            return SpawnProgram(self, args, env, outputOf(test));
        },
        [&](const FinishedChild& child) {
            const std::string& name = names[child.task];
            const auto ms = child.elapsed.count();
            // A test that is skipped or filtered away in the child still exits 0.
            if (ExitedCleanly(child.status)) {
                ++passed;
                std::cout << "[       OK ] " << name << " (" << ms << " ms)" << std::endl;
            } else {
                failed.push_back(name);
                std::cout << readFile(outputOf(child.task)) << "[  FAILED  ] " << name << " ("
                          << DescribeExit(child.status) << ", " << ms << " ms)" << std::endl;
            }
            std::filesystem::remove(outputOf(child.task));
        });
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);

    std::cout << "[==========] " << names.size() << " tests ran.\n"
              << "[  PASSED  ] " << passed << " tests.\n";
    if (!failed.empty()) {
        std::cout << "[  FAILED  ] " << failed.size() << " tests, listed below:\n";
        for (const auto& name : failed)
            std::cout << "[  FAILED  ] " << name << "\n";
    }
    std::cout << passed << " passed, " << failed.size() << " failed" << std::endl;
    return failed.empty() ? 0 : 1;
}

bool runsInProcess() {
    if (const char* value = std::getenv(kInProcess); value && std::string_view(value) == "1")
        return true;
    // Listing, or a filter naming exactly one test (as CTest runs them), needs no children.
    if (GTEST_FLAG_GET(list_tests))
        return true;
    const std::string filter = GTEST_FLAG_GET(filter);
    return filter.find_first_of("*?:-") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> original(argv, argv + argc);
    testing::InitGoogleMock(&argc, argv);
    if (runsInProcess())
        return RUN_ALL_TESTS();
    try {
        // GoogleTest has consumed its flags from argv; the children get them as given.
        return runEachInChild(static_cast<int>(original.size()), original.data());
    } catch (const std::exception& e) {
        std::cerr << "test main: " << e.what() << std::endl;
        return 2;
    }
}
