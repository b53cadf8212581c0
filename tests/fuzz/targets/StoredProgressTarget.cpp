// The stored progress: the input is the text under the progress key of the settings store,
// read the way a launch reads it. Reading never fails the launch: the text becomes the
// repository, or it is kept under the unreadable key and play starts from no progress. A
// repository that was read stores the same text again, and a stage cleared afterwards is
// saved with the unreadable text still kept.

#include <algorithm>
#include <string>

#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/stages/StageProgressInfoRepository.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Vantrel::Fuzz {

void StoredProgress(Input input) {
    constexpr std::string_view target = "stored_progress";
    const std::string text(AsText(input));
    Engine::SettingsStore& store = SharedRuntime().Store();

    // A launch with `text` stored: the shared repository of the last input is forgotten.
    StageProgressInfoRepository::GetOrCreate()->Delete();
    store.DeleteKey(StageProgressInfoRepository::UnreadableKey);
    store.SetString(StageProgressInfoRepository::SaveKey, text);

    std::shared_ptr<StageProgressInfoRepository> repository;
    try {
        repository = StageProgressInfoRepository::GetOrCreate();
    } catch (const std::exception& error) {
        Fail(target, std::string("reading the stored progress failed the launch: ") + error.what());
    }
    VANTREL_FUZZ_CHECK(target, repository != nullptr, "no repository");

    const bool unreadable = store.HasKey(StageProgressInfoRepository::UnreadableKey);
    if (unreadable) {
        VANTREL_FUZZ_CHECK(target,
                           store.GetString(StageProgressInfoRepository::UnreadableKey) == text,
                           "the unreadable text was not kept as it was");
        VANTREL_FUZZ_CHECK(target, repository->Count() == 0,
                           "an unreadable record still gave cleared stages");
    } else {
        // What was read is written back unchanged by the cached writer, and reads again.
        const std::string stored = repository->StoredText();
        VANTREL_FUZZ_CHECK(target, stored == Engine::DumpJson(Engine::ToJsonValue(*repository)),
                           "the cached text differs from the record's own text");
        if (!text.empty()) {
            const auto again = Engine::NewFromJson<StageProgressInfoRepository>(stored);
            VANTREL_FUZZ_CHECK(target, again->StoredText() == stored,
                               "the stored text changes when read back");
        }
    }

    // One more cleared stage, saved: the record holds it and the unreadable text stays.
    IndexInfo next;
    const auto cleared = repository->StageProgressInfos();
    while (std::find(cleared.begin(), cleared.end(), StageProgressInfo(next)) != cleared.end())
        next.SetStage(next.Stage() + 1);
    repository->Add(StageProgressInfo(next), true);
    VANTREL_FUZZ_CHECK(target, store.PendingChanges() == 0, "the save left changes pending");
    VANTREL_FUZZ_CHECK(
        target, store.GetString(StageProgressInfoRepository::SaveKey) == repository->StoredText(),
        "the saved record is not the repository's text");
    if (unreadable)
        VANTREL_FUZZ_CHECK(target,
                           store.GetString(StageProgressInfoRepository::UnreadableKey) == text,
                           "saving lost the unreadable text");
}

}  // namespace Vantrel::Fuzz
