#pragma once
/// @class Vantrel::StageService
/// StageService: the game's stage flow over the catalogue and the saved progress: the stage to
/// open on start, the stage after a cleared one, and recording a clear. After the catalogue's
/// last stage play starts over from the first with the progress wiped.

#include <memory>
#include <string_view>
#include <tuple>

#include "vantrel/stages/StageInfo.h"
#include "vantrel/stages/StageInfoRepository.h"
#include "vantrel/stages/StageProgressInfoRepository.h"

namespace Vantrel {

class StageService {
public:
    StageService() = default;

    /// The service over `catalogue` and the saved progress of this launch
    /// (StageProgressInfoRepository::GetOrCreate()), ready to use: no injection set-up needed.
    /// std::invalid_argument for a null catalogue; needs a Runtime.
    static StageService Create(std::shared_ptr<const StageInfoRepository> catalogue);
    /// The same over the runtime's data asset `catalogueName`; std::runtime_error naming the
    /// file searched and the asset root when there is none (an unreadable file throws what
    /// the asset loader throws, naming the file and the member).
    static StageService FromAsset(std::string_view catalogueName = "StageCatalogue");

    /// The catalogue the service works on (null before it is set).
    const std::shared_ptr<const StageInfoRepository>& Catalogue() const {
        return _stageInfoRepository;
    }
    /// The saved progress the service works on (null before it is set).
    const std::shared_ptr<StageProgressInfoRepository>& Progress() const {
        return _progressInfoRepository;
    }

    /// The stage after the furthest cleared one, or the first stage. nullptr when the
    /// catalogue has no stage at IndexInfo::Zero to fall back to. A furthest cleared stage that
    /// the catalogue does not hold wipes nothing: play resumes at the first catalogue stage not
    /// cleared (a warning goes to the engine log).
    const StageInfo* RestoreStageInfo();
    /// The stage after `stageInfo`; after the last one the progress is wiped and the first
    /// stage comes back (nullptr when there is none).
    const StageInfo* NextStageInfo(const StageInfo& stageInfo);
    /// Records `stageInfo` as cleared and saves at once; a recorded stage changes nothing.
    void SaveProgress(const StageInfo& stageInfo);

private:
    const StageInfoRepository& catalogue() const;
    StageProgressInfoRepository& progress() const;
    const StageInfo* firstNotCleared() const;

    // Filled from outside (Engine::InjectionContainer::InjectInto).
    std::shared_ptr<const StageInfoRepository> _stageInfoRepository;
    std::shared_ptr<StageProgressInfoRepository> _progressInfoRepository;

public:
    /// The members InjectionContainer::InjectInto fills, in order.
    static constexpr auto InjectedMembers() {
        return std::make_tuple(&StageService::_stageInfoRepository,
                               &StageService::_progressInfoRepository);
    }
};

}  // namespace Vantrel
