/*
 * Chooses the stage to play by looking up recorded progress in the catalogue, and clears that
 * progress once no stage follows. Both repositories must be injected first, as the private
 * accessors throw std::logic_error otherwise.
 */
#include "stages/StageService.h"

#include <stdexcept>

namespace Vantrel {

const StageInfo* StageService::RestoreStageInfo() {
    const StageInfoRepository& stages = catalogue();
    if (const std::optional<IndexInfo> furthest = progress().MaxIndexOfWorld()) {
        if (const StageInfo* next = stages.Next(*furthest))
            return next;
        // The furthest cleared stage is the last one: play starts over.
        progress().Reset();
    }
    // Reached when no progress is recorded, and also right after the reset above.
    return stages[IndexInfo::Zero];
}

// Goes by the stage passed in, not by the furthest one recorded, so replaying an early stage leads
// to the one after it.
const StageInfo* StageService::NextStageInfo(const StageInfo& stageInfo) {
    const StageInfoRepository& stages = catalogue();
    if (const StageInfo* next = stages.Next(stageInfo.Index()))
        return next;
    progress().Reset();
    return stages[IndexInfo::Zero];
}

void StageService::SaveProgress(const StageInfo& stageInfo) {
    progress().Add(StageProgressInfo(stageInfo.Index()), true);
}

const StageInfoRepository& StageService::catalogue() const {
    if (!_stageInfoRepository)
        throw std::logic_error("StageService: the stage catalogue has not been injected");
    return *_stageInfoRepository;
}

StageProgressInfoRepository& StageService::progress() const {
    if (!_progressInfoRepository)
        throw std::logic_error("StageService: the progress repository has not been injected");
    return *_progressInfoRepository;
}

}  // namespace Vantrel
