// A write of the progress record that the serializer refuses must not be forgotten. The one
// way the record writer can fail is running out of memory, so this program's allocator can be
// told to refuse large blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/stages/StageProgressInfoRepository.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/stages/StageTestSupport.h"

namespace {

// Blocks of at least this size are refused while it is not zero.
std::atomic<std::size_t> refuseFrom{0};

void* allocate(std::size_t size) {
    const std::size_t limit = refuseFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace Vantrel {
namespace {

using Testing::At;

class RefusedWriteTest : public Testing::RuntimeFixture {};

TEST_F(RefusedWriteTest, ARefusedWriteKeepsTheRepositoryDirtyForTheNextSave) {
    constexpr int kStages = 20000;  // a record of about a megabyte
    const auto repository = StageProgressInfoRepository::GetOrCreate();
    for (int s = 0; s < kStages; ++s)
        repository->Add(StageProgressInfo(At(0, 0, s)));
    repository->Save();
    const std::string saved = Rt().Store().GetString(StageProgressInfoRepository::SaveKey);
    ASSERT_GT(saved.size(), 1000000u);

    refuseFrom.store(saved.size() / 2);
    repository->Add(StageProgressInfo(At(0, 0, kStages)), true);
    refuseFrom.store(0);
    EXPECT_EQ(Rt().Store().GetString(StageProgressInfoRepository::SaveKey), saved);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not be written"));

    repository->Save();  // no new clear: the refused one is written now
    MakeRuntime(DefaultOptions());
    const auto reread = StageProgressInfoRepository::GetOrCreate();
    EXPECT_EQ(reread->Count(), kStages + 1);
    EXPECT_EQ(reread->MaxIndexOfWorld(), At(0, 0, kStages));
}

}  // namespace
}  // namespace Vantrel
