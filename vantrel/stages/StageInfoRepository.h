#pragma once
/// @class Vantrel::StageInfoRepository
/// StageInfoRepository: the authored stage catalogue, a data asset holding the stages in play
/// order. Stages follow one another by stage number alone, inside world 0, level 0. There is
/// no load by name: the composition code loads the asset and hands it to the stage service.

#include <span>
#include <utility>
#include <vector>

#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/stages/IStageInfoRepository.h"

namespace Vantrel {

class StageInfoRepository : public IStageInfoRepository {
public:
    StageInfoRepository() = default;
    /// A catalogue authored in code (tools and tests); assets fill theirs when loaded.
    explicit StageInfoRepository(std::vector<StageInfo> stageInfos)
        : _stageInfos(std::move(stageInfos)) {}

    const StageInfo* operator[](const IndexInfo& indexInfo) const override;
    const StageInfo* Next(const IndexInfo& indexInfo) const override;
    /// Whether a stage follows `indexInfo` in the catalogue.
    bool HasNext(const IndexInfo& indexInfo) const override;
    std::span<const StageInfo> StageInfos() const override { return _stageInfos; }

private:
    std::vector<StageInfo> _stageInfos;

public:
    VANTREL_RECORD(StageInfoRepository, _stageInfos);
};

}  // namespace Vantrel
