#pragma once
/// @class Vantrel::IStageProgressInfoRepository
/// IStageProgressInfoRepository: the cleared stages, in the order they were cleared, with the
/// counts and furthest addresses the stage flow asks for.

#include <cstdint>
#include <optional>
#include <span>

#include "vantrel/stages/IndexInfo.h"
#include "vantrel/stages/StageProgressInfo.h"

namespace Vantrel {

class IStageProgressInfoRepository {
public:
    virtual ~IStageProgressInfoRepository() = default;

    /// Appends a stage not yet recorded (a recorded one changes nothing); with `withApply`
    /// the change is saved at once.
    virtual void Add(const StageProgressInfo& stageProgressInfo, bool withApply = false) = 0;
    /// Writes and flushes the record if it changed since it was last written.
    virtual void Save() = 0;
    /// Forgets every cleared stage and saves the empty record.
    virtual void Reset() = 0;
    /// Removes the stored record; the next shared repository starts empty.
    virtual void Delete() = 0;

    /// How many stages are cleared in all.
    virtual std::int32_t Count() const = 0;
    /// How many stages are cleared in `world`.
    virtual std::int32_t CountOfWorld(std::int32_t world) const = 0;
    /// How many stages are cleared in `level` of `world`.
    virtual std::int32_t CountsOfLevel(std::int32_t world, std::int32_t level) const = 0;
    /// The furthest cleared address in that world and level, if any.
    virtual std::optional<IndexInfo> MaxIndexOfLevel(std::int32_t world,
                                                     std::int32_t level) const = 0;
    /// The furthest cleared address of all; `world` does not narrow the search.
    virtual std::optional<IndexInfo> MaxIndexOfWorld(std::int32_t world = 0) const = 0;

    /// The records in the order they were added.
    virtual std::span<const StageProgressInfo> StageProgressInfos() const = 0;
    /// The records in the order they were added, for range-for.
    std::span<const StageProgressInfo>::iterator begin() const {
        return StageProgressInfos().begin();
    }
    /// The end of the records, for range-for.
    std::span<const StageProgressInfo>::iterator end() const { return StageProgressInfos().end(); }

protected:
    IStageProgressInfoRepository() = default;
    /// Copies are for implementations only.
    IStageProgressInfoRepository(const IStageProgressInfoRepository&) = default;
    /// Copies are for implementations only.
    IStageProgressInfoRepository& operator=(const IStageProgressInfoRepository&) = default;
};

}  // namespace Vantrel
