#pragma once
// The lifecycle notes the Activity's thread leaves for the game thread: posting takes a short
// lock and never waits for the game; the game thread takes every note at its next frame.

#include <cstdint>
#include <vector>

namespace Vantrel::Host::detail {

enum class LifecycleEvent : std::int32_t {
    // The values com.vantrel.host.VantrelHost posts.
    Pause = 1,
    Resume = 2,
    FocusGained = 3,
    FocusLost = 4,
    Destroy = 5,
};

// Any thread.
void PostLifecycle(LifecycleEvent event);
// The notes in the order they were posted, and none left behind.
std::vector<LifecycleEvent> TakeLifecycle();

}  // namespace Vantrel::Host::detail
