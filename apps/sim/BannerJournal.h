#pragma once
// The banners of a launch as the kit laid them out, read back from the simulated device's
// journal: which ad views went into which container added to the activity, the layout
// parameters the kit gave each (size, margins, gravity) and the container's last visibility.
// The place on the screen follows from those as a FrameLayout over the whole display puts a
// child.

#include <cstdint>
#include <vector>

#include "apps/sim/Results.h"
#include "testing/simulated_device/SimulatedDevice.h"

namespace Vantrel::Sim {

std::vector<BannerLayout> BannerLayoutsOf(
    const std::vector<Testing::Android::JournalEntry>& journal, std::int32_t screenWidth,
    std::int32_t screenHeight);

// Whether a banner's rectangle lies inside the screen less the insets.
bool InsideSafeArea(const BannerLayout& banner, std::int32_t screenWidth, std::int32_t screenHeight,
                    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

}  // namespace Vantrel::Sim
