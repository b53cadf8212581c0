#include "vantrel/stages/StageProgressInfoRepository.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/stages/PlayerPrefsSerializer.h"

namespace Vantrel {

namespace {

// The shared repository of one launch: a new runtime has its own settings store, so what an
// earlier runtime read counts as not loaded.
struct SharedRepository {
    std::shared_ptr<StageProgressInfoRepository> repository;
    std::uint64_t runtimeId = 0;
};

SharedRepository& shared() {
    static auto* slot = new SharedRepository();  // never destroyed
    return *slot;
}

// Counts the Delete calls of the process: a repository made before the latest one has been
// deleted and no longer speaks for the stored record.
std::uint64_t& deletions() {
    static std::uint64_t count = 0;
    return count;
}

const std::shared_ptr<StageProgressInfoRepository>* current() {
    const SharedRepository& slot = shared();
    const Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!slot.repository || !runtime || slot.runtimeId != runtime->Id())
        return nullptr;
    return &slot.repository;
}

void appendNumber(std::string& text, std::int32_t number) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    text.append(digits, end);
}

template <class Match>
std::int32_t countWhere(std::span<const StageProgressInfo> infos, Match match) {
    return static_cast<std::int32_t>(std::count_if(infos.begin(), infos.end(), match));
}

}  // namespace

StageProgressInfoRepository::StageProgressInfoRepository() : generation(deletions()) {}

std::shared_ptr<StageProgressInfoRepository> StageProgressInfoRepository::GetOrCreate() {
    if (const auto* loaded = current())
        return *loaded;
    const std::uint64_t runtimeId = Engine::Runtime::Require().Id();

    std::unique_ptr<StageProgressInfoRepository> repository;
    try {
        repository = PlayerPrefsSerializer::GetData<StageProgressInfoRepository>(SaveKey);
    } catch (const Engine::JsonRecordError& error) {
        // Left alone, unreadable text would fail every launch from now on. It is kept aside
        // and play goes on from no progress; the stored key is replaced only when the new
        // record is saved, in the same commit that keeps the old text.
        Engine::SettingsStore& store = Engine::Runtime::Require().Store();
        const std::string text = store.GetString(SaveKey);
        store.SetString(UnreadableKey, text);
        Engine::EngineLog::Error(
            std::string("StageProgressInfoRepository: the progress stored under \"") +
            std::string(SaveKey) + "\" cannot be read (" + error.what() + "); it is kept under \"" +
            std::string(UnreadableKey) + "\" and play starts with no cleared stages");
        repository.reset(new StageProgressInfoRepository());
        repository->_dirty = true;
    }
    if (!repository)
        repository.reset(new StageProgressInfoRepository());

    shared() = {std::move(repository), runtimeId};
    return shared().repository;
}

void StageProgressInfoRepository::Add(const StageProgressInfo& stageProgressInfo, bool withApply) {
    if (std::find(_stageProgressInfos.begin(), _stageProgressInfos.end(), stageProgressInfo) !=
        _stageProgressInfos.end())
        return;
    _stageProgressInfos.push_back(stageProgressInfo);
    _dirty = true;
    if (withApply)
        Save();
}

void StageProgressInfoRepository::Save() {
    if (!_dirty)
        return;
    // A repository writes its own records, also when it is held across a new runtime (whose
    // shared slot is empty until someone asks for it). Only one made before a Delete writes
    // the shared repository instead: none after the Delete, so the record stays empty.
    const StageProgressInfoRepository* written = this;
    if (generation != deletions()) {
        const auto* sharedRepository = current();
        written = sharedRepository ? sharedRepository->get() : nullptr;
    }
    const bool stored = PlayerPrefsSerializer::SetData(SaveKey, written);
    PlayerPrefsSerializer::Save();
    if (!stored) {
        // Still dirty: the next Save tries again.
        Engine::EngineLog::Error(std::string("StageProgressInfoRepository: the progress could not "
                                             "be written under \"") +
                                 std::string(SaveKey) + "\"; the next save tries again");
        return;
    }
    _dirty = false;
}

void StageProgressInfoRepository::Reset() {
    _dirty = true;
    _stageProgressInfos.clear();
    writtenRecords.clear();
    writtenCount = 0;
    Save();
}

void StageProgressInfoRepository::Delete() {
    Engine::Runtime::Require().Store().DeleteKey(SaveKey);
    ++deletions();
    // Kept until this call returns: the slot may hold the last reference to this object.
    const SharedRepository forgotten = std::exchange(shared(), {});
}

std::string StageProgressInfoRepository::StoredText() const {
    // The record writer's form of a StageProgressInfo, written straight to text: the first save
    // of a launch writes every record, and a thousand of them through a JSON document would
    // cost more than the commit.
    for (; writtenCount < _stageProgressInfos.size(); ++writtenCount) {
        const IndexInfo& index = _stageProgressInfos[writtenCount].Index();
        if (writtenCount > 0)
            writtenRecords += ',';
        writtenRecords += R"({"_indexInfo":{"_world":)";
        appendNumber(writtenRecords, index.World());
        writtenRecords += R"(,"_level":)";
        appendNumber(writtenRecords, index.Level());
        writtenRecords += R"(,"_stage":)";
        appendNumber(writtenRecords, index.Stage());
        writtenRecords += "}}";
    }
    constexpr std::string_view head = R"({"_stageProgressInfos":[)";
    constexpr std::string_view tail = "]}";
    std::string text;
    text.reserve(head.size() + writtenRecords.size() + tail.size());
    text.append(head).append(writtenRecords).append(tail);
    return text;
}

std::int32_t StageProgressInfoRepository::Count() const {
    return static_cast<std::int32_t>(_stageProgressInfos.size());
}

std::int32_t StageProgressInfoRepository::CountOfWorld(std::int32_t world) const {
    return countWhere(_stageProgressInfos,
                      [&](const StageProgressInfo& p) { return p.Index().World() == world; });
}

std::int32_t StageProgressInfoRepository::CountsOfLevel(std::int32_t world,
                                                        std::int32_t level) const {
    return countWhere(_stageProgressInfos, [&](const StageProgressInfo& p) {
        return p.Index().World() == world && p.Index().Level() == level;
    });
}

std::optional<IndexInfo> StageProgressInfoRepository::MaxIndexOfLevel(std::int32_t world,
                                                                      std::int32_t level) const {
    std::optional<IndexInfo> furthest;
    for (const StageProgressInfo& p : _stageProgressInfos) {
        if (p.Index().World() == world && p.Index().Level() == level &&
            (!furthest || p.Index() > *furthest))
            furthest = p.Index();
    }
    return furthest;
}

std::optional<IndexInfo> StageProgressInfoRepository::MaxIndexOfWorld(std::int32_t) const {
    std::optional<IndexInfo> furthest;
    for (const StageProgressInfo& p : _stageProgressInfos) {
        if (!furthest || p.Index() > *furthest)
            furthest = p.Index();
    }
    return furthest;
}

}  // namespace Vantrel

namespace Vantrel::Engine {

template <>
std::string ToJson(const StageProgressInfoRepository& repository) {
    return repository.StoredText();
}

}  // namespace Vantrel::Engine
