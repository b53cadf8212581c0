// Compiled as a shipping build: every log call vanishes with its arguments.
#include <gtest/gtest.h>

#include "vantrel/core/Log.h"
#include "tests/common/LogCapture.h"

#ifdef VANTREL_DEVELOPMENT_BUILD
#error "this file must be compiled without VANTREL_DEVELOPMENT_BUILD"
#endif

namespace Vantrel {
namespace {

int evaluated = 0;
[[maybe_unused]] int sideEffect() {
    return ++evaluated;
}

TEST(LogRelease, CallsAndTheirArgumentsVanish) {
    Testing::LogCapture log;
    VANTREL_LOG_DEBUG("x {0}", sideEffect());
    VANTREL_LOG_WARN("x {0}", sideEffect());
    VANTREL_LOG_ERROR("x {0}", sideEffect());
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace Vantrel
