/*
 * Looks stages up in the catalogue by address with a linear scan; Next and HasNext reduce to the
 * same lookup on the following address.
 */
#include "vantrel/stages/StageInfoRepository.h"

#include <algorithm>
#include <cstdint>

namespace Vantrel {

namespace {

IndexInfo followingAddress(const IndexInfo& indexInfo) {
    // Only the stage number is carried over; the rest keeps IndexInfo's defaults, so stage 3 of
    // any world leads to stage 4 of world 0, level 0.
    IndexInfo next;
    // Wraps at the largest stage number instead of overflowing.
    next.SetStage(static_cast<std::int32_t>(static_cast<std::uint32_t>(indexInfo.Stage()) + 1u));
    return next;
}

}  // namespace

const StageInfo* StageInfoRepository::operator[](const IndexInfo& indexInfo) const {
    const auto found = std::find_if(_stageInfos.begin(), _stageInfos.end(),
                                    [&](const StageInfo& s) { return s.Index() == indexInfo; });
    // Points into the catalogue's own vector, so it lives no longer than that.
    return found == _stageInfos.end() ? nullptr : &*found;
}

const StageInfo* StageInfoRepository::Next(const IndexInfo& indexInfo) const {
    return (*this)[followingAddress(indexInfo)];
}

bool StageInfoRepository::HasNext(const IndexInfo& indexInfo) const {
    return Next(indexInfo) != nullptr;
}

}  // namespace Vantrel
