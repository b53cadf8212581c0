/*
 * Tests the service that decides which stage to play, given a catalogue of stages and the record
 * of cleared ones. Restoring looks for the follower of the furthest clear, moving on looks for the
 * follower of the stage just played, and saving adds a clear to the progress. Running off the end
 * of the catalogue empties the progress and starts over at (0,0,0). The service must first be
 * filled with both parts, by injection or by its own factory call. Most cases relaunch the runtime
 * in between, so that decisions rest on what was stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "tests/stages/StageTestSupport.h"
#include "vantrel/engine/base/Injection.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/stages/StageService.h"

namespace Vantrel {
namespace {

using Testing::At;
using Testing::StageAt;

constexpr std::string_view kKey = StageProgressInfoRepository::SaveKey;
// The text left by a wipe. It differs from a missing key, which is what a player without progress
// has.
constexpr const char* kEmptyRecord = R"({"_stageProgressInfos":[]})";

// Catalogue (0,0,0) to (0,0,4).
StageInfoRepository FiveStages() {
    std::vector<StageInfo> stages;
    for (int s = 0; s < 5; ++s)
        stages.push_back(StageAt(0, 0, s));
    return StageInfoRepository(std::move(stages));
}

class StageServiceTest : public Testing::RuntimeFixture {
protected:
    // The composition step a game runs: bind the catalogue and the shared progress, fill the
    // service.
    StageService Compose(StageInfoRepository& stages) {
        // The caller's catalogue is bound as it is, not copied, as the pointer comparisons below
        // show. A catalogue passed in must therefore outlive the service returned from here.
        Engine::InjectionContainer container;
        container.Bind(stages).Bind(StageProgressInfoRepository::GetOrCreate());
        StageService service;
        container.InjectInto(service);
        return service;
    }

    // Stores exactly `cleared` as saved progress and relaunches, so the service reads it from
    // disk.
    void StoreCleared(const std::vector<IndexInfo>& cleared) {
        // Deleting also drops the shared object, so the GetOrCreate below starts from an empty
        // list.
        StageProgressInfoRepository::GetOrCreate()->Delete();
        // Delete leaves the removal pending. For an empty list the later Save has nothing to
        // write, so without this flush the progress of the previous case would come back after the
        // relaunch.
        Store().Save();
        const auto repository = StageProgressInfoRepository::GetOrCreate();
        for (const IndexInfo& index : cleared)
            repository->Add(StageProgressInfo(index));
        // One save for the whole list; the Adds above leave their records in memory.
        repository->Save();
        MakeRuntime(DefaultOptions());
    }

    Engine::SettingsStore& Store() { return Rt().Store(); }
};

// One starting point for restoring: the clears in the order they were recorded, the stage that
// should come up, and whether the stored progress is emptied on the way.
struct FlowCase {
    const char* name;
    std::vector<IndexInfo> cleared;
    std::optional<IndexInfo> expected;  // no value: no stage
    bool wipesProgress;
};

TEST_F(StageServiceTest, RestoreStageInfoResumesAfterTheFurthestClearedStage) {
    // The follower of the furthest clear wins where there is one, even over gaps: clears 2 and 0
    // lead to 3, not 1. Without a follower it matters whether the catalogue holds the furthest
    // stage. If it does, the game is finished, so progress is wiped and play restarts; if not, the
    // first stage without a clear is taken and the progress stays.
    const FlowCase cases[] = {
        {"no progress", {}, At(0, 0, 0), false},
        {"three cleared", {At(0, 0, 0), At(0, 0, 1), At(0, 0, 2)}, At(0, 0, 3), false},
        {"cleared out of order", {At(0, 0, 2), At(0, 0, 0)}, At(0, 0, 3), false},
        {"stage 0 never recorded", {At(0, 0, 1)}, At(0, 0, 2), false},
        {"last stage cleared", {At(0, 0, 0), At(0, 0, 4)}, At(0, 0, 0), true},
        // A furthest stage the catalogue does not hold is no reason to wipe the progress:
        // play resumes at the first catalogue stage not cleared.
        {"furthest is past the catalogue", {At(0, 0, 9)}, At(0, 0, 0), false},
        {"a stray record beyond cleared stages",
         {At(0, 0, 0), At(0, 0, 1), At(0, 0, 7)},
         At(0, 0, 2),
         false},
        {"gaps before a stray record", {At(0, 0, 0), At(0, 0, 2), At(0, 0, 7)}, At(0, 0, 1), false},
        {"every stage and a stray one cleared",
         {At(0, 0, 0), At(0, 0, 1), At(0, 0, 2), At(0, 0, 3), At(0, 0, 4), At(0, 0, 6)},
         At(0, 0, 0),
         false},
        // The furthest is (1,0,0); its follower by stage number is (0,0,1).
        {"another world", {At(0, 0, 3), At(1, 0, 0)}, At(0, 0, 1), false},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreCleared(c.cleared);
        // Taken after the relaunch, so it is the text on disk; for the case without progress it is
        // empty.
        const std::string storedBefore = Store().GetString(kKey);
        const std::uint64_t flushes = Store().SaveCount();

        StageInfoRepository stages = FiveStages();
        StageService service = Compose(stages);
        const StageInfo* restored = service.RestoreStageInfo();
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->Index(), *c.expected);
        EXPECT_EQ(restored, stages[*c.expected]);  // the catalogue's own entry

        if (c.wipesProgress) {
            EXPECT_EQ(Store().GetString(kKey), kEmptyRecord);
            // Exactly one flush: the wipe reaches the disk at once, not with some later save.
            EXPECT_EQ(Store().SaveCount(), flushes + 1);
            // The wipe has to empty the shared object too, or its old records would return with
            // the next save.
            EXPECT_EQ(StageProgressInfoRepository::GetOrCreate()->Count(), 0);
        } else {
            EXPECT_EQ(Store().GetString(kKey), storedBefore);
            EXPECT_EQ(Store().SaveCount(), flushes);
            // No pending change means that restoring merely read; a changed but unflushed store
            // would show here.
            EXPECT_EQ(Store().PendingChanges(), 0u);
        }
    }
}

// The follower is searched by stage number alone, so (3,3,1) leads to (0,0,2). Stage 4 is the last
// of five and has none, which wipes the progress and starts over at stage 0.
TEST_F(StageServiceTest, NextStageInfoAdvancesOrStartsOver) {
    struct Case {
        IndexInfo from;
        IndexInfo expected;
        bool wipesProgress;
    };
    const Case cases[] = {
        {At(0, 0, 1), At(0, 0, 2), false},  {At(0, 0, 0), At(0, 0, 1), false},
        {At(3, 3, 1), At(0, 0, 2), false},  {At(0, 0, 4), At(0, 0, 0), true},
        {At(0, 0, -1), At(0, 0, 0), false},  // -1 is followed by stage 0 itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString());
        // Two clears are stored so that a wipe is visible in both the text and the count; with no
        // progress the two outcomes would look much alike.
        StoreCleared({At(0, 0, 0), At(0, 0, 1)});
        const std::string storedBefore = Store().GetString(kKey);

        StageInfoRepository stages = FiveStages();
        StageService service = Compose(stages);
        // This stage is not taken from the catalogue. Its index is enough, which allows starting
        // points such as (3,3,1) that the catalogue does not have.
        StageInfo from;
        from.SetIndex(c.from);
        const StageInfo* next = service.NextStageInfo(from);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Index(), c.expected);
        EXPECT_EQ(Store().GetString(kKey), c.wipesProgress ? kEmptyRecord : storedBefore);
        EXPECT_EQ(StageProgressInfoRepository::GetOrCreate()->Count(), c.wipesProgress ? 0 : 2);
    }
}

TEST_F(StageServiceTest, WithoutAFirstStageTheFallbackIsNoStage) {
    // The catalogue starts at stage 1, so the fallback address (0,0,0) finds nothing.
    StageInfoRepository stages({StageAt(0, 0, 1), StageAt(0, 0, 2)});
    StageService service = Compose(stages);
    EXPECT_EQ(service.RestoreStageInfo(), nullptr);  // nothing cleared: stage 0 is wanted
    // Stage 2 has no follower, so the progress is wiped before the missing first stage is looked
    // up. The null result does not undo the wipe.
    EXPECT_EQ(service.NextStageInfo(StageAt(0, 0, 2)), nullptr);
    EXPECT_EQ(Store().GetString(kKey), kEmptyRecord);  // the wipe still happened

    StageInfoRepository empty;
    StageService onEmpty = Compose(empty);
    EXPECT_EQ(onEmpty.RestoreStageInfo(), nullptr);
}

// Saving flushes straight away, so a clear survives even if the game is stopped right after it.
// Clearing the same stage again finds the record in place and costs no second flush.
TEST_F(StageServiceTest, SaveProgressWritesANewClearAtOnceAndOnlyOnce) {
    StageInfoRepository stages = FiveStages();
    StageService service = Compose(stages);
    service.SaveProgress(*stages[At(0, 0, 0)]);
    EXPECT_EQ(Store().GetString(kKey),
              R"({"_stageProgressInfos":[{"_indexInfo":{"_world":0,"_level":0,"_stage":0}}]})");
    EXPECT_EQ(Store().PendingChanges(), 0u);
    const std::uint64_t flushes = Store().SaveCount();
    service.SaveProgress(*stages[At(0, 0, 0)]);
    EXPECT_EQ(Store().SaveCount(), flushes);
}

TEST_F(StageServiceTest, AStrayFurthestStageIsReportedAndKept) {
    // Stage 12 is beyond the five in the catalogue, so it has neither an entry nor a follower, and
    // the search falls back to the first stage without a clear, stage 1.
    StoreCleared({At(0, 0, 0), At(0, 0, 12)});
    log.Clear();
    StageInfoRepository stages = FiveStages();
    StageService service = Compose(stages);
    EXPECT_EQ(service.RestoreStageInfo(), stages[At(0, 0, 1)]);
    // The warning names the address, which tells which stored record does not match the catalogue.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "World: 0, Level: 0, Stage: 12"));
    MakeRuntime(DefaultOptions());
    // Both records are still there after the relaunch, the stray one included.
    EXPECT_EQ(StageProgressInfoRepository::GetOrCreate()->Count(), 2);
}

// A service composed in one runtime keeps its repository when a new runtime starts (the
// activity is made again); a clear it saves then must add to the stored progress, not wipe it.
TEST_F(StageServiceTest, AServiceHeldAcrossANewRuntimeKeepsTheProgress) {
    StageInfoRepository stages = FiveStages();
    StageService service = Compose(stages);
    service.SaveProgress(*stages[At(0, 0, 0)]);
    MakeRuntime(DefaultOptions());
    service.SaveProgress(*stages[At(0, 0, 1)]);
    // Both clears must be present, in order. The service still holds the repository from before
    // the new runtime, so its save has to carry stage 0 over as well as add stage 1.
    EXPECT_EQ(Store().GetString(kKey),
              R"({"_stageProgressInfos":[{"_indexInfo":{"_world":0,"_level":0,"_stage":0}},)"
              R"({"_indexInfo":{"_world":0,"_level":0,"_stage":1}}]})");
    MakeRuntime(DefaultOptions());
    StageService relaunched = Compose(stages);
    // With 0 and 1 on disk, a newly composed service goes on with stage 2.
    EXPECT_EQ(relaunched.RestoreStageInfo()->Index(), At(0, 0, 2));
}

TEST_F(StageServiceTest, PlayResumesInTheNextLaunch) {
    {
        StageInfoRepository stages = FiveStages();
        StageService service = Compose(stages);
        const StageInfo* stage = service.RestoreStageInfo();
        // Plays stages 0, 1 and 2. Each clear is saved before the next stage is asked for, so the
        // loop ends on stage 3 with three records stored.
        for (int played = 0; played < 3; ++played) {
            service.SaveProgress(*stage);
            stage = service.NextStageInfo(*stage);
        }
        EXPECT_EQ(stage->Index(), At(0, 0, 3));
        // Ends the first launch in the regular way; the new runtime below must pick up at the same
        // stage.
        Rt().Quit();
    }
    MakeRuntime(DefaultOptions());
    StageInfoRepository stages = FiveStages();
    StageService service = Compose(stages);
    EXPECT_EQ(service.RestoreStageInfo()->Index(), At(0, 0, 3));
}

TEST_F(StageServiceTest, CompositionNeedsBothReferences) {
    StageService unfilled;
    // A service that was not filled refuses with an exception rather than following a null
    // pointer.
    EXPECT_THROW(unfilled.RestoreStageInfo(), std::logic_error);
    EXPECT_THROW(unfilled.SaveProgress(StageAt(0, 0, 0)), std::logic_error);

    StageInfoRepository stages = FiveStages();
    Engine::InjectionContainer container;
    container.Bind(stages);
    StageService service;
    try {
        container.InjectInto(service);
        // FAIL also leaves the test function, so the checks after the handler run only when the
        // exception was thrown.
        FAIL() << "a missing binding must be refused";
    } catch (const std::out_of_range& e) {
        // The message has to name the type without a binding, so a mistake in the set-up can be
        // found from the text.
        EXPECT_NE(std::string(e.what()).find("StageProgressInfoRepository"), std::string::npos)
            << e.what();
    }
    // Nothing was filled: the catalogue is still missing too.
    EXPECT_THROW(service.NextStageInfo(StageAt(0, 0, 0)), std::logic_error);
}

// The service has to keep both parts alive by itself. The test drops the other owners one after
// another and then still restores and saves.
TEST_F(StageServiceTest, ServiceSharesOwnershipOfWhatItIsGiven) {
    auto catalogue = std::make_shared<StageInfoRepository>(FiveStages());
    auto progress = StageProgressInfoRepository::GetOrCreate();
    Engine::InjectionContainer container;
    container.Bind(catalogue).Bind(progress);
    // An empty pointer is refused when it is bound, not later when the service is used.
    EXPECT_THROW(container.Bind(std::shared_ptr<StageInfoRepository>()), std::invalid_argument);
    StageService service;
    container.InjectInto(service);
    // Weak pointers watch the objects without owning them, so they expire once the last real owner
    // is gone.
    const std::weak_ptr<StageInfoRepository> catalogueAlive = catalogue;
    const std::weak_ptr<StageProgressInfoRepository> progressAlive = progress;
    catalogue.reset();
    progress.reset();
    // Replacing the container releases the references that its bindings held.
    container = Engine::InjectionContainer();
    progressAlive.lock()->Delete();  // the shared slot lets go of it too

    EXPECT_FALSE(catalogueAlive.expired());
    EXPECT_FALSE(progressAlive.expired());
    EXPECT_EQ(service.RestoreStageInfo()->Index(), At(0, 0, 0));
    service.SaveProgress(StageAt(0, 0, 0));
    // Read from the object itself: the shared slot is empty by now, so the stored text would not
    // show this record.
    EXPECT_EQ(progressAlive.lock()->Count(), 1);
}

TEST_F(StageServiceTest, SampleCatalogueAssetIsPlayableEndToEnd) {
    Engine::DataAssets assets(VANTREL_SOURCE_ASSETS);
    // Kept in a variable until the end of the test, because the service is given the object by
    // reference.
    const std::shared_ptr<StageInfoRepository> catalogue =
        assets.Load<StageInfoRepository>("StageCatalogue");
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->StageInfos().size(), 30u);
    StageService service = Compose(*catalogue);
    const StageInfo* stage = service.RestoreStageInfo();
    // Plays the 30 stages in order, 0 to 29. The follower asked for after stage 29 does not exist,
    // which triggers the wipe and the return to the first stage.
    for (int s = 0; s < 30; ++s) {
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->Index(), At(0, 0, s));
        service.SaveProgress(*stage);
        stage = service.NextStageInfo(*stage);
    }
    EXPECT_EQ(stage, (*catalogue)[IndexInfo::Zero]);  // after the last, play starts over
    EXPECT_EQ(Store().GetString(kKey), kEmptyRecord);
}

// The one-call set-up: the shipped catalogue and the saved progress, no injection.
TEST_F(StageServiceTest, FromAssetReadsTheCatalogueAndResumesTheSavedProgress) {
    auto options = DefaultOptions();
    // Points the runtime at the shipped assets. The same options are used for the relaunch, so
    // both services read the same catalogue.
    options.assetRoot = VANTREL_SOURCE_ASSETS;
    MakeRuntime(options);
    StageService service = StageService::FromAsset();
    ASSERT_NE(service.Catalogue(), nullptr);
    // The service uses the shared progress, not a second copy, so its clears are visible to other
    // users of the repository.
    EXPECT_EQ(service.Progress(), StageProgressInfoRepository::GetOrCreate());
    const StageInfo* first = service.RestoreStageInfo();
    ASSERT_NE(first, nullptr);
    service.SaveProgress(*first);
    MakeRuntime(options);  // a relaunch reads the progress back
    const StageInfo* next = StageService::FromAsset().RestoreStageInfo();
    ASSERT_NE(next, nullptr);
    // The expected stage is taken from the catalogue itself, so this check does not depend on
    // which stages the asset lists.
    EXPECT_EQ(next->Index(), service.Catalogue()->Next(first->Index())->Index());

    try {
        (void)StageService::FromAsset("NoSuchCatalogue");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The error must name both the file and the folder searched, since either may be the wrong
        // one.
        EXPECT_NE(std::string(e.what()).find("NoSuchCatalogue.json under the asset root " +
                                             options.assetRoot.string()),
                  std::string::npos)
            << e.what();
    }
    // Without a catalogue there is nothing to play from, so creation fails at once instead of
    // yielding a service that breaks on first use.
    EXPECT_THROW((void)StageService::Create(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Vantrel
