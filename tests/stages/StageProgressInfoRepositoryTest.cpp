/*
 * Follows the record of cleared stages between memory, the settings store and the disk.
 * GetOrCreate reads the saved text once and then hands out one shared repository; Add collects new
 * clears, and Save, or Add with true, writes and flushes them if anything changed. Reset writes an
 * empty list, while Delete removes the key and lets go of the shared object. Text that cannot be
 * read is set aside under a second key. Flush counts and relaunches without Quit separate what is
 * on disk from what is merely pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/stages/PlayerPrefsSerializer.h"
#include "vantrel/stages/StageProgressInfoRepository.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/stages/StageTestSupport.h"

namespace Vantrel {
namespace {

using Engine::LogLevel;
using Testing::At;

// Stored progress is found by this key, so these tests look at the same setting that the
// repository writes.
constexpr std::string_view kKey = StageProgressInfoRepository::SaveKey;
constexpr std::string_view kUnreadableKey = StageProgressInfoRepository::UnreadableKey;

class StageProgressInfoRepositoryTest : public Testing::RuntimeFixture {
protected:
    Engine::SettingsStore& Store() { return Rt().Store(); }
    std::string Stored() { return Store().GetString(kKey); }
    // Counts the commits of the current runtime's store; after a relaunch the count starts from 0
    // again.
    std::uint64_t Flushes() { return Store().SaveCount(); }

    // A new launch over the same data folder: the first one's unsaved writes are gone.
    void Relaunch() { MakeRuntime(DefaultOptions()); }

    // Reduces the records to their addresses in enumeration order, so a whole list can be compared
    // at once.
    std::vector<IndexInfo> Indices(const StageProgressInfoRepository& repository) {
        std::vector<IndexInfo> indices;
        for (const StageProgressInfo& info : repository)
            indices.push_back(info.Index());
        return indices;
    }
};

TEST_F(StageProgressInfoRepositoryTest, RecordsAreStoredInTheFixedForm) {
    EXPECT_EQ(Engine::ToJson(At(1, -2, 3)), R"({"_world":1,"_level":-2,"_stage":3})");
    EXPECT_EQ(Engine::ToJson(StageProgressInfo(At(0, 0, 3))),
              R"({"_indexInfo":{"_world":0,"_level":0,"_stage":3}})");
    // Reading goes by member name: _stage may come before _world, the missing _level stays 0 and
    // the unknown x is ignored.
    const auto read =
        Engine::FromJson<StageProgressInfo>(R"({"_indexInfo":{"_stage":4,"_world":2},"x":1})");
    EXPECT_EQ(read.Index(), At(2, 0, 4));
}

// The repository keeps its JSON text as it grows instead of building it anew, so that text could
// drift from the list. After each kind of change it is compared with the text that the generic
// writer makes from the records themselves.
TEST_F(StageProgressInfoRepositoryTest, KeptTextMatchesTheGenericRecordWriter) {
    auto expectSameText = [](const StageProgressInfoRepository& repository) {
        const std::string generic = Engine::DumpJson(Engine::ToJsonValue(repository));
        EXPECT_EQ(repository.StoredText(), generic);
        EXPECT_EQ(Engine::ToJson(repository), generic);
    };
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    expectSameText(*repository);
    repository->Add(StageProgressInfo(At(0, 0, 0)));
    expectSameText(*repository);
    // A save in the middle of a run of Adds must not upset the kept text; the Add that follows has
    // to continue it correctly.
    repository->Add(StageProgressInfo(At(-1, 2, 30)), true);
    repository->Add(StageProgressInfo(At(0, 0, 7)));
    expectSameText(*repository);
    repository->Reset();
    expectSameText(*repository);
    // After a Reset the first new record must not be preceded by a comma left over from the old
    // list.
    repository->Add(StageProgressInfo(At(0, 0, 1)));
    repository->Add(StageProgressInfo(At(0, 0, 2)), true);
    expectSameText(*repository);

    Relaunch();  // read back: nothing of the text is kept yet
    const auto reread = StageProgressInfoRepository::GetOrCreate();
    ASSERT_EQ(reread->Count(), 2);
    expectSameText(*reread);
    // The first Add after reading back has to extend text made from the records that were read,
    // not start from an empty list.
    reread->Add(StageProgressInfo(At(0, 0, 3)), true);
    expectSameText(*reread);
    EXPECT_EQ(Stored(), reread->StoredText());
}

TEST_F(StageProgressInfoRepositoryTest, FirstRunIsEmptyAndWritesNothing) {
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    EXPECT_EQ(repository->Count(), 0);
    // With no records there is no furthest stage. The answer is an absent value, since (0,0,0)
    // would be a real address.
    EXPECT_FALSE(repository->MaxIndexOfWorld().has_value());
    EXPECT_FALSE(repository->MaxIndexOfLevel(0, 0).has_value());
    EXPECT_EQ(StageProgressInfoRepository::GetOrCreate(), repository);
    repository->Save();  // clean: nothing to write
    EXPECT_FALSE(Store().HasKey(kKey));
    EXPECT_EQ(Store().PendingChanges(), 0u);
    EXPECT_EQ(Flushes(), 0u);
}

// Neighbouring string literals join into one, so the expected text is a single line without
// spaces. Existing saves depend on these exact names and their order.
TEST_F(StageProgressInfoRepositoryTest, TwoClearedStagesAreStoredByteForByte) {
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    repository->Add(StageProgressInfo(At(0, 0, 0)), true);
    repository->Add(StageProgressInfo(At(0, 0, 1)), true);
    EXPECT_EQ(Stored(),
              R"({"_stageProgressInfos":[{"_indexInfo":{"_world":0,"_level":0,"_stage":0}},)"
              R"({"_indexInfo":{"_world":0,"_level":0,"_stage":1}}]})");
    EXPECT_EQ(Store().PendingChanges(), 0u);  // flushed, not just written
}

TEST_F(StageProgressInfoRepositoryTest, AddWithApplyWritesOnceAndDuplicatesChangeNothing) {
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    repository->Add(StageProgressInfo(At(0, 0, 3)), true);
    EXPECT_EQ(Stored(),
              R"({"_stageProgressInfos":[{"_indexInfo":{"_world":0,"_level":0,"_stage":3}}]})");
    EXPECT_EQ(Flushes(), 1u);

    // A record already in the list is dropped before it can mark the repository as changed. So
    // neither apply = true nor the later Save flushes again, and the count stays at 1.
    repository->Add(StageProgressInfo(At(0, 0, 3)), true);
    repository->Add(StageProgressInfo(At(0, 0, 3)), false);
    repository->Save();
    EXPECT_EQ(repository->Count(), 1);
    EXPECT_EQ(Flushes(), 1u);
}

// Leaving out the second argument means the same as false: the clear stays in memory, and one Save
// then writes both records in a single flush.
TEST_F(StageProgressInfoRepositoryTest, AddWithoutApplyWaitsForSave) {
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    repository->Add(StageProgressInfo(At(0, 0, 0)));
    repository->Add(StageProgressInfo(At(0, 0, 1)), false);
    EXPECT_FALSE(Store().HasKey(kKey));
    EXPECT_EQ(Flushes(), 0u);
    repository->Save();
    EXPECT_EQ(Flushes(), 1u);
    EXPECT_EQ(Stored(),
              R"({"_stageProgressInfos":[{"_indexInfo":{"_world":0,"_level":0,"_stage":0}},)"
              R"({"_indexInfo":{"_world":0,"_level":0,"_stage":1}}]})");
    repository->Save();  // clean again
    EXPECT_EQ(Flushes(), 1u);
}

TEST_F(StageProgressInfoRepositoryTest, CountsAndMaximaOverTheRecords) {
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    // The addresses are out of order and include a negative stage, so neither the last record
    // added nor the first is the maximum. World 0 holds three of them, two in level 0 and one in
    // level 1.
    for (const IndexInfo& index : {At(0, 0, 2), At(1, 0, 0), At(0, 1, 5), At(0, 0, -4)})
        repository->Add(StageProgressInfo(index));
    EXPECT_EQ(repository->Count(), 4);
    EXPECT_EQ(repository->CountOfWorld(0), 3);
    EXPECT_EQ(repository->CountOfWorld(1), 1);
    EXPECT_EQ(repository->CountOfWorld(2), 0);
    EXPECT_EQ(repository->CountsOfLevel(0, 1), 1);
    EXPECT_EQ(repository->CountsOfLevel(0, 0), 2);
    EXPECT_EQ(repository->CountsOfLevel(1, 1), 0);
    EXPECT_EQ(repository->MaxIndexOfLevel(0, 0), At(0, 0, 2));
    // The maximum of a level is searched among that level's records alone: (0,1,5) is the answer
    // here although (1,0,0) is greater.
    EXPECT_EQ(repository->MaxIndexOfLevel(0, 1), At(0, 1, 5));
    EXPECT_FALSE(repository->MaxIndexOfLevel(2, 0).has_value());
    // The world does not narrow the search.
    EXPECT_EQ(repository->MaxIndexOfWorld(0), At(1, 0, 0));
    EXPECT_EQ(repository->MaxIndexOfWorld(7), At(1, 0, 0));
    EXPECT_EQ(repository->MaxIndexOfWorld(), At(1, 0, 0));
    // Enumeration keeps the order of the Adds; the search for maxima does not sort the list.
    EXPECT_EQ(Indices(*repository),
              (std::vector<IndexInfo>{At(0, 0, 2), At(1, 0, 0), At(0, 1, 5), At(0, 0, -4)}));
}

// Unlike Save, Reset does not ask whether anything changed. The three flushes are the first Reset,
// the Add with true and the second Reset.
TEST_F(StageProgressInfoRepositoryTest, ResetAlwaysWritesTheEmptyList) {
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    repository->Reset();  // empty and clean, still written
    EXPECT_EQ(Stored(), R"({"_stageProgressInfos":[]})");
    EXPECT_EQ(Flushes(), 1u);

    repository->Add(StageProgressInfo(At(0, 0, 1)), true);
    repository->Reset();
    EXPECT_EQ(repository->Count(), 0);
    EXPECT_EQ(Stored(), R"({"_stageProgressInfos":[]})");
    EXPECT_EQ(Flushes(), 3u);
}

TEST_F(StageProgressInfoRepositoryTest, DeleteForgetsTheSharedRepository) {
    const auto before = StageProgressInfoRepository::GetOrCreate();
    // This flush leaves nothing pending, so the single pending change counted after Delete is the
    // removal of the key.
    before->Add(StageProgressInfo(At(0, 0, 0)), true);
    before->Add(StageProgressInfo(At(0, 0, 1)));  // unsaved
    before->Delete();
    EXPECT_FALSE(Store().HasKey(kKey));
    EXPECT_EQ(Store().PendingChanges(), 1u);  // the deletion is not flushed
    EXPECT_EQ(before->Count(), 2);            // its own list is left as it is

    const auto after = StageProgressInfoRepository::GetOrCreate();
    // The old object is still held by this test, so the new one cannot reuse its address and
    // comparing the pointers is meaningful.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Count(), 0);

    // The old object saves the shared repository, not its own records.
    before->Save();
    // The old object's unsaved Add lets its Save go ahead, but the text comes from the shared
    // repository, whose list is empty. Its own two records do not return.
    EXPECT_EQ(Stored(), R"({"_stageProgressInfos":[]})");

    // With no shared repository at all, its save writes empty text.
    after->Delete();
    // Adding a new clear with true forces a save while the shared slot is empty. The serializer
    // stores a missing record as empty text, so the key is there without a list.
    before->Add(StageProgressInfo(At(0, 0, 5)), true);
    EXPECT_TRUE(Store().HasKey(kKey));
    EXPECT_EQ(Stored(), "");
    Relaunch();
    // Empty text counts as nothing stored, so the next launch starts with no records instead of
    // reporting an unreadable one.
    EXPECT_EQ(StageProgressInfoRepository::GetOrCreate()->Count(), 0);
}

// Shows what a launch can rely on: two clears were flushed by Add and come back in order, while
// the third was held in memory and is lost.
TEST_F(StageProgressInfoRepositoryTest, ProgressSurvivesARelaunch) {
    {
        const auto repository = StageProgressInfoRepository::GetOrCreate();
        repository->Add(StageProgressInfo(At(0, 0, 0)), true);
        repository->Add(StageProgressInfo(At(0, 0, 1)), true);
        repository->Add(StageProgressInfo(At(0, 0, 2)));  // never saved
    }
    Relaunch();  // no Quit: only what was saved is on disk
    const auto reread = StageProgressInfoRepository::GetOrCreate();
    EXPECT_EQ(Indices(*reread), (std::vector<IndexInfo>{At(0, 0, 0), At(0, 0, 1)}));
    EXPECT_EQ(reread->MaxIndexOfWorld(), At(0, 0, 1));
    reread->Save();  // freshly read is clean
    EXPECT_EQ(Flushes(), 0u);
}

TEST_F(StageProgressInfoRepositoryTest, UnreadableRecordIsKeptAsideAndPlayStartsEmpty) {
    // The texts fail at different depths: a list that is not closed, a wrong outer type, no JSON
    // at all, a number in place of the list, a word in place of a number, and numbers that do not
    // fit. 4294967296 is 2^32, which would turn into stage 0 if it were cut to 32 bits.
    const std::string unreadable[] = {
        "{\"_stageProgressInfos\":[{\"_indexInfo\":{\"_world\":0,\"_level\":0,\"_stage\":1}}",
        "[]",
        "not json at all",
        R"({"_stageProgressInfos":5})",
        R"({"_stageProgressInfos":[{"_indexInfo":{"_world":"one"}}]})",
        R"({"_stageProgressInfos":[{"_indexInfo":{"_stage":4294967296}}]})",
        R"({"_stageProgressInfos":[{"_indexInfo":{"_stage":1e400}}]})",  // beyond a double
    };
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        // Removes the copy set aside by the previous round, so the text found there later must
        // come from this one.
        Store().DeleteKey(kUnreadableKey);
        Store().SetString(kKey, text);
        // The bad text has to be on disk before the relaunch, which drops pending writes.
        Store().Save();
        Relaunch();
        log.Clear();

        // The serializer itself still refuses the text.
        EXPECT_THROW(PlayerPrefsSerializer::GetData<StageProgressInfoRepository>(kKey),
                     Engine::JsonRecordError);

        // Taken just before the first read, to show that setting the old text aside does not flush
        // by itself.
        const std::uint64_t flushes = Flushes();
        const auto repository = StageProgressInfoRepository::GetOrCreate();
        EXPECT_EQ(repository->Count(), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"StageClearInfoRepository\" cannot be read"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"StageClearInfoRepository.unreadable\""));
        EXPECT_EQ(Store().GetString(kUnreadableKey), text);
        // Until a save the bad text stays under its own key, so leaving the game now loses
        // nothing.
        EXPECT_EQ(Stored(), text);  // not replaced yet
        EXPECT_EQ(Flushes(), flushes);
        EXPECT_EQ(StageProgressInfoRepository::GetOrCreate(), repository);
        // The second GetOrCreate returned the object made before, without reading the text again,
        // so the error is logged once.
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);

        // The next save writes the new record and keeps the old text, in one commit.
        repository->Add(StageProgressInfo(At(0, 0, 0)), true);
        // One flush covers both the pending copy of the old text and the new record. With two
        // commits, a stop between them could lose the old text.
        EXPECT_EQ(Flushes(), flushes + 1);
        Relaunch();
        log.Clear();
        EXPECT_EQ(StageProgressInfoRepository::GetOrCreate()->Count(), 1);
        EXPECT_EQ(Store().GetString(kUnreadableKey), text);
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
}

TEST_F(StageProgressInfoRepositoryTest, UnreadableRecordIsMendedByAPlainSave) {
    Store().SetString(kKey, "{");
    Store().Save();
    Relaunch();
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    // No clear was added, yet this Save writes: a repository that replaces unreadable text starts
    // out as changed, whereas a first run without stored text starts clean.
    repository->Save();
    EXPECT_EQ(Stored(), R"({"_stageProgressInfos":[]})");
    Relaunch();
    EXPECT_EQ(Store().GetString(kUnreadableKey), "{");
    log.Clear();
    EXPECT_EQ(StageProgressInfoRepository::GetOrCreate()->Count(), 0);
    // The main key now holds a valid empty list, so the next launch reads it without an error, and
    // the old text stays under the second key.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace Vantrel
