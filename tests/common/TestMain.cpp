// The main of every test program. The kit's services are process-wide (manager instances,
// the module cache, the dispatcher, the SDK initializer), so each test needs a process of its
// own. CTest already starts one per test; a program run whole lists the tests its filter
// selects and runs each in a child process (this same program with a one-test filter),
// several at a time, then prints what passed and failed. VANTREL_TEST_IN_PROCESS=1 runs the
// selection in this process instead, as plain GoogleTest would; VANTREL_TEST_JOBS sets how
// many children run at once (default: the number of cores).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

extern char** environ;

namespace {

constexpr const char* kInProcess = "VANTREL_TEST_IN_PROCESS";

std::string selfPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error("cannot find this test program: " + error.message());
    return path.string();
}

// Starts this program with `args`, the in-process marker set and its output sent to `out`.
pid_t spawnSelf(const std::string& self, const std::vector<std::string>& args,
                const std::filesystem::path& out) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, kInProcess, std::strlen(kInProcess)) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back(std::string(kInProcess) + "=1");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStore{self};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error(std::string("cannot start a test process: ") + std::strerror(rc));
    return pid;
}

std::string describeStatus(int status) {
    if (WIFEXITED(status))
        return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(status);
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
    const pid_t pid = spawnSelf(self, args, out);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string text = readFile(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("listing the tests failed (" + describeStatus(status) + "):\n" +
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

struct Running {
    pid_t pid;
    std::string name;
    std::filesystem::path out;
    std::chrono::steady_clock::time_point start;
};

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
    std::vector<Running> running;
    std::vector<std::string> failed;
    std::size_t next = 0, passed = 0;
    while (next < names.size() || !running.empty()) {
        while (next < names.size() && running.size() < jobs) {
            std::vector<std::string> args;
            for (const auto& a : passThrough) {
                if (!std::string_view(a).starts_with("--gtest_filter"))
                    args.push_back(a);
            }
            args.push_back("--gtest_filter=" + names[next]);
            const auto out = scratch / ("test-" + std::to_string(next) + ".txt");
            running.push_back(
                {spawnSelf(self, args, out), names[next], out, std::chrono::steady_clock::now()});
            ++next;
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0)
            throw std::runtime_error(std::string("waiting for a test failed: ") +
                                     std::strerror(errno));
        const auto it = std::find_if(running.begin(), running.end(),
                                     [&](const Running& r) { return r.pid == done; });
        if (it == running.end())
            continue;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - it->start)
                            .count();
        const std::string output = readFile(it->out);
        // A test that is skipped or filtered away in the child still exits 0.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++passed;
            std::cout << "[       OK ] " << it->name << " (" << ms << " ms)" << std::endl;
        } else {
            failed.push_back(it->name);
            std::cout << output << "[  FAILED  ] " << it->name << " (" << describeStatus(status)
                      << ", " << ms << " ms)" << std::endl;
        }
        std::filesystem::remove(it->out);
        running.erase(it);
    }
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
