/*
 * Decides which stage to play by comparing the furthest cleared address with the catalogue. Create
 * and FromAsset fill both repositories up front; a service made otherwise is empty until they are
 * injected, so the methods reach them through catalogue() and progress(), which throw on null. The
 * stage pointers returned point into the catalogue.
 */
#include "vantrel/stages/StageService.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/storage/DataAssets.h"

namespace Vantrel {

StageService StageService::Create(std::shared_ptr<const StageInfoRepository> catalogue) {
    // Checked before GetOrCreate, so a null catalogue fails without reading the settings store.
    if (!catalogue)
        throw std::invalid_argument("StageService::Create: the stage catalogue is null");
    StageService service;
    service._stageInfoRepository = std::move(catalogue);
    service._progressInfoRepository = StageProgressInfoRepository::GetOrCreate();
    return service;
}

StageService StageService::FromAsset(std::string_view catalogueName) {
    Engine::DataAssets& assets = Engine::Runtime::Require().Assets();
    std::shared_ptr<const StageInfoRepository> catalogue =
        assets.Load<StageInfoRepository>(catalogueName);
    if (!catalogue) {
        throw std::runtime_error("StageService: the stage catalogue \"" +
                                 std::string(catalogueName) + "\" was not found (looked for " +
                                 assets.Describe(catalogueName) + ")");
    }
    return Create(std::move(catalogue));
}

const StageInfo* StageService::RestoreStageInfo() {
    const StageInfoRepository& stages = catalogue();
    if (const std::optional<IndexInfo> furthest = progress().MaxIndexOfWorld()) {
        // With stages 0 to 4 in the catalogue and 2 the furthest cleared, this returns stage 3,
        // even if stage 1 was never cleared.
        if (const StageInfo* next = stages.Next(*furthest))
            return next;
        // Next also fails for an address outside the catalogue, so this tells the two cases apart:
        // with stages 0 to 4, furthest 4 starts over, while furthest 7 keeps the progress.
        if (!stages[*furthest]) {
            // Not a stage of this catalogue at all (a stray record, or a catalogue an update
            // made shorter): that is no reason to wipe what the player has cleared.
            Engine::EngineLog::Warning("StageService: the furthest cleared stage (" +
                                       furthest->ToString() +
                                       ") is not in the stage catalogue; play resumes at the "
                                       "first stage not cleared and the progress is kept");
            return firstNotCleared();
        }
        // The furthest cleared stage is the last one: play starts over.
        progress().Reset();
    }
    return stages[IndexInfo::Zero];
}

// Walks the catalogue in its own order and compares by address, so stray records match no stage
// and are passed over.
const StageInfo* StageService::firstNotCleared() const {
    const StageInfoRepository& stages = catalogue();
    const std::span<const StageProgressInfo> cleared = progress().StageProgressInfos();
    for (const StageInfo& stage : stages.StageInfos()) {
        if (std::find(cleared.begin(), cleared.end(), StageProgressInfo(stage.Index())) ==
            cleared.end()) {
            return &stage;
        }
    }
    return stages[IndexInfo::Zero];  // every stage cleared: from the first again
}

const StageInfo* StageService::NextStageInfo(const StageInfo& stageInfo) {
    const StageInfoRepository& stages = catalogue();
    if (const StageInfo* next = stages.Next(stageInfo.Index()))
        return next;
    // Add ignores an address it already holds, so without the wipe a second run through the stages
    // would record nothing.
    progress().Reset();
    return stages[IndexInfo::Zero];
}

void StageService::SaveProgress(const StageInfo& stageInfo) {
    // Passing true makes Add save at once, but only for a new address; clearing a stage again
    // writes nothing.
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
