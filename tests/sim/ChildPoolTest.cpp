// The child-process pool the simulator and the test main share.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <stdexcept>

#include "testing/child_pool/ChildPool.h"

namespace Vantrel::Testing {
namespace {

TEST(ChildPoolTest, RunsEveryTaskOnceAtMostJobsAtATime) {
    std::map<std::size_t, int> exitCodes;
    std::size_t running = 0, most = 0;
    // Eight tasks with at most three children at a time. The first callback starts a task and the
    // second hears of its end, so running goes up and down with the live children.
    RunInChildren(
        8, 3,
        [&](std::size_t task) -> std::optional<pid_t> {
            if (task == 4)
                return std::nullopt;  // settled without a child
            ++running;
            most = std::max(most, running);
            return ForkChild([task] {
                ::usleep(20000);
                // Adding 10 makes the exit code name its task and keeps it apart from the usual
                // codes 0 and 1.
                return static_cast<int>(task) + 10;
            });
        },
        [&](const FinishedChild& child) {
            --running;
            EXPECT_TRUE(WIFEXITED(child.status));
            // emplace reports false for a task already in the map, which exposes one finished
            // twice.
            EXPECT_TRUE(exitCodes.emplace(child.task, WEXITSTATUS(child.status)).second)
                << "task " << child.task << " finished twice";
            // A little below the 20 ms of sleep, to leave room for coarse timing.
            EXPECT_GE(child.elapsed.count(), 15);
        });
    EXPECT_EQ(most, 3u);
    // Task 4 started no child, so it has no entry.
    EXPECT_EQ(exitCodes, (std::map<std::size_t, int>{
                             {0, 10}, {1, 11}, {2, 12}, {3, 13}, {5, 15}, {6, 16}, {7, 17}}));
}

TEST(ChildPoolTest, AFailureToStartWaitsForTheChildrenAlreadyRunning) {
    std::size_t finished = 0;
    EXPECT_THROW(RunInChildren(
                     5, 5,
                     [&](std::size_t task) -> std::optional<pid_t> {
                         // Tasks 0 and 1 have children by now, and these have to be waited for
                         // before the exception gets out.
                         if (task == 2)
                             throw std::runtime_error("no more processes");
                         return ForkChild([] {
                             ::usleep(20000);
                             return 0;
                         });
                     },
                     [&](const FinishedChild&) { ++finished; }),
                 std::runtime_error);
    // The children that were waited for are not reported as finished tasks.
    EXPECT_EQ(finished, 0u);
    int status = 0;
    // With WNOHANG, waitpid would give 0 for a child still running and a pid for one not yet
    // collected; -1 with ECHILD means that there are none.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "a child was left behind";
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildPoolTest, TellsHowAChildEnded) {
    // A negative argument stands for a signal the child raises on itself, any other for its exit
    // code: -9 ends it by signal 9, 3 makes it exit with 3.
    auto endedBy = [](int how) {
        const pid_t pid = ForkChild([how] {
            if (how < 0)
                ::raise(-how);
            return how;
        });
        return WaitChild(pid);
    };
    EXPECT_EQ(DescribeExit(endedBy(0)), "exited with code 0");
    EXPECT_TRUE(ExitedCleanly(endedBy(0)));
    EXPECT_EQ(DescribeExit(endedBy(3)), "exited with code 3");
    EXPECT_FALSE(ExitedCleanly(endedBy(3)));
    EXPECT_EQ(DescribeExit(endedBy(-SIGKILL)), "was ended by signal 9 (Killed)");
    EXPECT_FALSE(ExitedCleanly(endedBy(-SIGKILL)));
    // A body that throws ends its child with code 1, never back in the caller's code.
    EXPECT_EQ(DescribeExit(WaitChild(ForkChild([]() -> int { throw std::runtime_error("x"); }))),
              "exited with code 1");
}

}  // namespace
}  // namespace Vantrel::Testing
