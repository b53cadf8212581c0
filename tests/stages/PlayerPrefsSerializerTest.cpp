/*
 * Exercises the layer that turns a record into JSON text under a settings key and back. SetData
 * puts the text in the runtime's store and marks that a flush is due; Save commits the store only
 * when that mark is set. GetData answers with a null pointer when there is no text to read and
 * throws when the text does not fit the record. Tests that care about the disk start a new runtime
 * without Quit, so that unflushed writes are lost.
 */
#include "vantrel/stages/PlayerPrefsSerializer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "tests/engine/SqliteTestSupport.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/storage/SettingsStore.h"

namespace Vantrel {
namespace {

// The macro lists the members in the order in which they appear in the JSON text, so reordering
// them there changes the stored form.
struct Address {
    int _world = 0;
    int _level = 0;
    int _stage = 0;
    bool operator==(const Address&) const = default;
    VANTREL_RECORD(Address, _world, _level, _stage);
};

// The note's default is not empty, so a member missing from the text can be told from one that was
// read as empty.
struct Progress {
    std::vector<Address> _cleared;
    std::string _note = "new";
    bool operator==(const Progress&) const = default;
    VANTREL_RECORD(Progress, _cleared, _note);
};

class PlayerPrefsSerializerTest : public Testing::RuntimeFixture {
protected:
    // The serializer's static calls work on the current runtime, and SetData is false without one,
    // so the runtime is fetched before the test body starts.
    void SetUp() override { Rt(); }
    Engine::SettingsStore& Store() { return Rt().Store(); }
};

TEST_F(PlayerPrefsSerializerTest, NothingStoredIsNone) {
    EXPECT_EQ(PlayerPrefsSerializer::GetData<Progress>("never written"), nullptr);
    Store().SetString("empty", "");
    EXPECT_EQ(PlayerPrefsSerializer::GetData<Progress>("empty"), nullptr);
    // The type is named because nullptr gives the compiler nothing to deduce it from. A null
    // record is stored as empty text: the key exists, yet reading it gives null, just as for a key
    // that was not written.
    EXPECT_TRUE(PlayerPrefsSerializer::SetData<Progress>("cleared", nullptr));
    EXPECT_EQ(Store().GetString("cleared"), "");
    EXPECT_TRUE(Store().HasKey("cleared"));
    EXPECT_EQ(PlayerPrefsSerializer::GetData<Progress>("cleared"), nullptr);
}

TEST_F(PlayerPrefsSerializerTest, WritesCompactJsonAndReadsItBack) {
    Progress progress;
    progress._cleared = {{0, 0, 0}, {0, 0, 1}};
    progress._note = "two";
    EXPECT_TRUE(PlayerPrefsSerializer::SetData("progress", progress));
    EXPECT_EQ(
        Store().GetString("progress"),
        R"({"_cleared":[{"_world":0,"_level":0,"_stage":0},{"_world":0,"_level":0,"_stage":1}],"_note":"two"})");
    const auto read = PlayerPrefsSerializer::GetData<Progress>("progress");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, progress);

    // Members the text lacks keep the defaults; members the record lacks are ignored.
    Store().SetString("older", R"({"_cleared":[{"_stage":4,"_retired":true}],"_gone":1})");
    // The single list entry names only _stage, so _world and _level stay 0 and the address reads
    // as (0,0,4).
    const auto older = PlayerPrefsSerializer::GetData<Progress>("older");
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->_cleared, (std::vector<Address>{{0, 0, 4}}));
    EXPECT_EQ(older->_note, "new");

    Store().SetString("broken", R"({"_cleared":[{"_stage":"four"}]})");
    try {
        (void)PlayerPrefsSerializer::GetData<Progress>("broken");
        ADD_FAILURE() << "a record of the wrong form was read";
    } catch (const Engine::JsonRecordError& e) {
        EXPECT_EQ(e.File(), "settings key \"broken\"");
        // The error gives the path to the offending value, with the list position in brackets, so
        // a damaged setting can be located from the message alone.
        EXPECT_EQ(e.Member(), "_cleared[0]._stage");
        // Finding the text at position 0 means that the message begins with it.
        EXPECT_EQ(std::string(e.what()).rfind("settings key \"broken\": member", 0), 0u)
            << e.what();
    }
}

// A pointer must be followed to the record it points to. The four ways of passing the same record
// therefore have to leave identical text.
TEST_F(PlayerPrefsSerializerTest, TakesARecordByReferenceAndByAnyPointer) {
    Progress progress;
    progress._note = "mutable";
    Progress* mutablePointer = &progress;
    const Progress* constPointer = &progress;
    const auto shared = std::make_shared<Progress>(progress);
    EXPECT_TRUE(PlayerPrefsSerializer::SetData("by pointer", mutablePointer));
    EXPECT_TRUE(PlayerPrefsSerializer::SetData("by const pointer", constPointer));
    EXPECT_TRUE(PlayerPrefsSerializer::SetData("by reference", progress));
    EXPECT_TRUE(PlayerPrefsSerializer::SetData("shared", shared));
    for (const char* key : {"by pointer", "by const pointer", "by reference", "shared"})
        EXPECT_EQ(Store().GetString(key), R"({"_cleared":[],"_note":"mutable"})") << key;
}

// The flag is cleared before the flush: a write from another thread that lands while the store
// commits is flushed by the next Save (clearing the flag after the flush would forget it).
TEST_F(PlayerPrefsSerializerTest, AWriteDuringAFlushIsFlushedByTheNextSave) {
    Progress first;
    first._note = "first";
    // This write sets the flag; without it the Save in the other thread would have nothing to
    // flush and would return at once.
    ASSERT_TRUE(PlayerPrefsSerializer::SetData("first", first));
    // Another program holds the write lock, so the flush waits inside its commit.
    Testing::SqliteConnection other(Store().Path());
    other.Exec("BEGIN IMMEDIATE");
    // The commit has to wait for the lock rather than fail: an exception leaving the thread's
    // function would end the whole program.
    std::thread flusher([] { PlayerPrefsSerializer::Save(); });
    // Gives the flusher time to reach its commit. If it had not got there, the second record would
    // join the first commit and the count of pending changes below would be 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Progress second;
    second._note = "second";
    ASSERT_TRUE(PlayerPrefsSerializer::SetData("second", second));
    other.Exec("COMMIT");
    // Joining first makes sure that the commit has finished before the pending changes are
    // counted.
    flusher.join();
    EXPECT_EQ(Store().PendingChanges(), 1u) << "the late write is not in the first commit";

    PlayerPrefsSerializer::Save();
    MakeRuntime(DefaultOptions());  // no Quit: only what was flushed is there
    for (const char* key : {"first", "second"}) {
        const auto read = PlayerPrefsSerializer::GetData<Progress>(key);
        ASSERT_NE(read, nullptr) << key;
        // Each note was given the same word as its key, so a mix-up of the two records would show.
        EXPECT_EQ(read->_note, key);
    }
}

// SaveCount rises with each commit of the store, which makes a skipped flush visible: one write
// followed by two Saves may raise it by 1, not 2.
TEST_F(PlayerPrefsSerializerTest, SaveFlushesOnlyAfterAWrite) {
    const std::uint64_t before = Store().SaveCount();
    PlayerPrefsSerializer::Save();
    EXPECT_EQ(Store().SaveCount(), before) << "nothing was written";

    ASSERT_TRUE(PlayerPrefsSerializer::SetData("progress", Progress{}));
    PlayerPrefsSerializer::Save();
    EXPECT_EQ(Store().SaveCount(), before + 1);
    EXPECT_EQ(Store().PendingChanges(), 0u);
    PlayerPrefsSerializer::Save();
    EXPECT_EQ(Store().SaveCount(), before + 1) << "a second Save without a write flushed again";
}

TEST_F(PlayerPrefsSerializerTest, AFailedWriteIsFalseAndStillMakesTheNextSaveFlush) {
    Progress unwritable;
    // The byte 0xff cannot occur in UTF-8, so the text cannot be written as JSON.
    unwritable._note = "\xff not UTF-8";
    const std::uint64_t before = Store().SaveCount();
    EXPECT_FALSE(PlayerPrefsSerializer::SetData("progress", unwritable));
    EXPECT_FALSE(Store().HasKey("progress"));
    PlayerPrefsSerializer::Save();
    // The failed call left no key behind but still set the flag, hence one more flush.
    EXPECT_EQ(Store().SaveCount(), before + 1);
}

TEST_F(PlayerPrefsSerializerTest, WithoutARuntimeSetDataIsFalse) {
    runtime.reset();
    EXPECT_FALSE(PlayerPrefsSerializer::SetData("progress", Progress{}));
}

// A flush that fails lets the error through and leaves the change for the next Save, which
// needs no further write to flush it.
TEST_F(PlayerPrefsSerializerTest, AFailedFlushIsRetriedByTheNextSave) {
    // SQLite can create a trigger only on a table that exists, so one value is committed before
    // the trigger is added.
    Store().SetInt("open", 1);
    Store().Save();
    Testing::SqliteConnection other(Store().Path());
    // The trigger aborts each insert into the table, which makes the commit fail while the change
    // still waits in the store.
    other.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END");

    Progress progress;
    progress._cleared = {{1, 2, 3}};
    ASSERT_TRUE(PlayerPrefsSerializer::SetData("progress", progress));
    EXPECT_THROW(PlayerPrefsSerializer::Save(), Engine::SettingsStoreError);

    other.Exec("DROP TRIGGER refuse");
    // No SetData comes between the two Saves, so this one flushes only if the failed one set the
    // flag again.
    PlayerPrefsSerializer::Save();
    MakeRuntime(DefaultOptions());
    const auto read = PlayerPrefsSerializer::GetData<Progress>("progress");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, progress);
}

}  // namespace
}  // namespace Vantrel
