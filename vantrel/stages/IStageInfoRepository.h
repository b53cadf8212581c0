#pragma once
/// @class Vantrel::IStageInfoRepository
/// IStageInfoRepository: the stage catalogue as the stage flow sees it: a look-up by address,
/// the stage that follows another, and the stages in play order.

#include <span>

#include "vantrel/stages/IndexInfo.h"
#include "vantrel/stages/StageInfo.h"

namespace Vantrel {

class IStageInfoRepository {
public:
    virtual ~IStageInfoRepository() = default;

    /// The first stage in list order at `indexInfo`, or nullptr.
    virtual const StageInfo* operator[](const IndexInfo& indexInfo) const = 0;
    /// The stage after `indexInfo`, or nullptr at the end of the catalogue.
    virtual const StageInfo* Next(const IndexInfo& indexInfo) const = 0;
    /// Whether a stage follows `indexInfo`.
    virtual bool HasNext(const IndexInfo& indexInfo) const = 0;

    /// The stages in list order.
    virtual std::span<const StageInfo> StageInfos() const = 0;
    /// The stages in list order, for range-for.
    std::span<const StageInfo>::iterator begin() const { return StageInfos().begin(); }
    /// The end of the stages, for range-for.
    std::span<const StageInfo>::iterator end() const { return StageInfos().end(); }

protected:
    IStageInfoRepository() = default;
    /// Copies are for implementations only.
    IStageInfoRepository(const IStageInfoRepository&) = default;
    /// Copies are for implementations only.
    IStageInfoRepository& operator=(const IStageInfoRepository&) = default;
};

}  // namespace Vantrel
