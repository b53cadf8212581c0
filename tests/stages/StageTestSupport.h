/*
 * Sets every field through the public setters, so a record from StageAt carries the same index
 * that At builds from the same three numbers, in world, level, stage order.
 */
#pragma once
// Shorthands the stage tests share.

#include <cstdint>

#include "vantrel/stages/IndexInfo.h"
#include "vantrel/stages/StageInfo.h"

namespace Vantrel::Testing {

inline IndexInfo At(std::int32_t world, std::int32_t level, std::int32_t stage) {
    IndexInfo index;
    index.SetWorld(world);
    index.SetLevel(level);
    index.SetStage(stage);
    return index;
}

inline StageInfo StageAt(std::int32_t world, std::int32_t level, std::int32_t stage) {
    StageInfo info;
    info.SetIndex(At(world, level, stage));
    return info;
}

}  // namespace Vantrel::Testing
