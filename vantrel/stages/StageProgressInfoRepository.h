#pragma once
/// @class Vantrel::StageProgressInfoRepository
/// StageProgressInfoRepository: the stages the player has cleared. One shared repository per
/// process, read from the settings store on first use and written back as a JSON record under
/// "StageClearInfoRepository". Main thread only: nothing here takes a lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/stages/IStageProgressInfoRepository.h"

namespace Vantrel {

class StageProgressInfoRepository final : public IStageProgressInfoRepository {
public:
    /// Where the record is stored (the name differs from the class's; only this key counts).
    static constexpr std::string_view SaveKey = "StageClearInfoRepository";
    /// Where a stored record that cannot be read is kept, so that no progress is lost.
    static constexpr std::string_view UnreadableKey = "StageClearInfoRepository.unreadable";

    /// The shared repository of this launch (never null): read from the store on first use, or
    /// a new, empty one when nothing is stored. A stored record that cannot be read goes to the
    /// engine log and to UnreadableKey, and play starts with an empty repository that is
    /// written only at the next save. One obtained before Delete stays usable.
    static std::shared_ptr<StageProgressInfoRepository> GetOrCreate();

    /// Appends a cleared stage (duplicates are kept); with withApply, saves at once (and
    /// throws what Save throws).
    void Add(const StageProgressInfo& stageProgressInfo, bool withApply = false) override;
    /// Writes the record under SaveKey and flushes the store when anything changed since the
    /// last save. Engine::SettingsStoreError when the flush fails; the change stays pending
    /// and the next Save writes it again. Needs a live runtime (std::logic_error otherwise).
    void Save() override;
    /// Forgets every cleared stage in memory; the store changes at the next Save.
    void Reset() override;
    /// Deletes the stored record (gone from the file at the store's next save) and starts a
    /// new shared repository; the only way to empty what is stored. Needs a live runtime.
    void Delete() override;

    /// How many stages are cleared, in all, in `world`, and in `level` of `world`; never throw.
    std::int32_t Count() const override;
    /// See Count.
    std::int32_t CountOfWorld(std::int32_t world) const override;
    /// See Count.
    std::int32_t CountsOfLevel(std::int32_t world, std::int32_t level) const override;
    /// The furthest cleared stage of that level or world, or none; never throw.
    std::optional<IndexInfo> MaxIndexOfLevel(std::int32_t world, std::int32_t level) const override;
    std::optional<IndexInfo> MaxIndexOfWorld(std::int32_t world = 0) const override;

    /// The cleared stages in the order they were added; valid until the next Add or Reset.
    std::span<const StageProgressInfo> StageProgressInfos() const override {
        return _stageProgressInfos;
    }

    /// The record's JSON text, the same as the generic record writer makes. Records are only
    /// appended or all removed, so the text of those already written is kept and a save
    /// serialises only the records added since.
    std::string StoredText() const;

private:
    StageProgressInfoRepository();

    std::vector<StageProgressInfo> _stageProgressInfos;
    bool _dirty = false;  // not stored
    // The Delete count of the process when this repository was made (not stored).
    std::uint64_t generation = 0;
    // The text of the first writtenCount records, comma separated (not stored).
    mutable std::string writtenRecords;
    mutable std::size_t writtenCount = 0;

public:
    VANTREL_RECORD(StageProgressInfoRepository, _stageProgressInfos);
};

}  // namespace Vantrel

namespace Vantrel::Engine {
/// The settings-store serializer writes the repository through its cached text.
template <>
std::string ToJson(const StageProgressInfoRepository& repository);
}  // namespace Vantrel::Engine
