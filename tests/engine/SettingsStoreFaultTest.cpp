// The settings store on a disk that fails: for every N over a sequence of saves, the Nth
// write, sync or lock fails (an I/O error, a full disk, a busy lock). A Save that fails
// throws SettingsStoreError and keeps every change pending and readable; the next Save on a
// working disk stores exactly the acknowledged values, and the file stays a sound database.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "vantrel/engine/storage/SettingsStore.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"
#include "tests/engine/FaultyVfs.h"
#include "tests/engine/SqliteTestSupport.h"

namespace Vantrel::Engine {
namespace {

using Testing::FaultyVfs;
using Operation = FaultyVfs::Operation;
using Fault = FaultyVfs::Fault;

using Value = std::variant<std::int32_t, std::string>;
using Model = std::map<std::string, std::optional<Value>>;

const char* const kKeys[] = {"count", "name", "big", "k1", "k2"};
constexpr int kSteps = 5;
constexpr int kReopenAfterStep = 2;

void Set(SettingsStore& store, Model& model, const std::string& key, Value value) {
    if (const auto* number = std::get_if<std::int32_t>(&value))
        store.SetInt(key, *number);
    else
        store.SetString(key, std::get<std::string>(value));
    model[key] = std::move(value);
}

void Delete(SettingsStore& store, Model& model, const std::string& key) {
    store.DeleteKey(key);
    model[key] = std::nullopt;
}

// The changes of one step of the sequence: numbers, texts, a text several pages long,
// deletes, and a key that changes its type.
void Step(SettingsStore& store, Model& model, int step) {
    switch (step) {
        case 0:
            Set(store, model, "count", 1);
            Set(store, model, "name", std::string("first"));
            Set(store, model, "big", std::string(5000, 'a'));
            break;
        case 1:
            Set(store, model, "count", 2);
            Delete(store, model, "name");
            Set(store, model, "k1", std::string("x"));
            break;
        case 2:
            Set(store, model, "big", std::string(3000, 'b'));
            Set(store, model, "k2", -7);
            break;
        case 3:
            Delete(store, model, "big");
            Set(store, model, "count", 3);
            break;
        case 4:
            Set(store, model, "name", std::string("last"));
            Set(store, model, "k1", 9);
            break;
    }
}

std::string Describe(const std::optional<Value>& value) {
    if (!value)
        return "absent";
    if (const auto* number = std::get_if<std::int32_t>(&*value))
        return std::to_string(*number);
    return "\"" + std::get<std::string>(*value).substr(0, 20) + "\"";
}

// What the store reads, as the model would say it.
Model Reads(const SettingsStore& store, const Model& shape) {
    Model reads;
    for (const char* key : kKeys) {
        const auto it = shape.find(key);
        if (!store.HasKey(key)) {
            reads[key] = std::nullopt;
        } else if (it != shape.end() && it->second &&
                   std::holds_alternative<std::string>(*it->second)) {
            reads[key] = Value(store.GetString(key));
        } else {
            reads[key] = Value(store.GetInt(key));
        }
    }
    return reads;
}

Model Complete(Model model) {
    for (const char* key : kKeys)
        model.try_emplace(key, std::nullopt);
    return model;
}

std::string Text(const Model& model) {
    std::string text;
    for (const auto& [key, value] : model)
        text += key + "=" + Describe(value) + " ";
    return text;
}

struct FaultCase {
    Operation operation;
    Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << ToString(c.operation) << " fails with " << ToString(c.fault);
}

struct Figures {
    std::uint64_t runs = 0;
    std::uint64_t injected = 0;
    std::uint64_t failedSaves = 0;
};

class SettingsStoreFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // One pass over the sequence with the Nth operation failing (n = 0: nothing fails).
    // Returns how many operations of the kind the pass made.
    std::uint64_t RunSequence(std::uint64_t n) {
        const FaultCase& c = GetParam();
        Testing::TempDir dir;
        const auto file = dir.Path() / SettingsStore::kFileName;
        auto store = std::make_unique<SettingsStore>(file);
        if (n == 0)
            vfs.Arm(c.operation, std::numeric_limits<std::uint64_t>::max(), c.fault);
        else
            vfs.Arm(c.operation, n, c.fault);
        const std::uint64_t injectedBefore = vfs.Injected();

        Model saved = Complete({});
        Model visible = saved;
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            Step(*store, visible, step);
            const std::size_t pending = store->PendingChanges();
            try {
                store->Save();
                saved = visible;
                EXPECT_EQ(store->PendingChanges(), 0u);
            } catch (const SettingsStoreError& error) {
                ++figures.failedSaves;
                EXPECT_EQ(store->PendingChanges(), pending) << "a failed save dropped changes";
                EXPECT_EQ(Text(Reads(*store, visible)), Text(visible))
                    << "a failed save changed what reads see";
                // The disk works again: the next save stores everything.
                vfs.Disarm();
                try {
                    store->Save();
                } catch (const SettingsStoreError& again) {
                    ADD_FAILURE() << "a save on a working disk failed after \"" << error.what()
                                  << "\": " << again.what();
                    return 0;
                }
                saved = visible;
                EXPECT_EQ(store->PendingChanges(), 0u);
            }
            if (step == kReopenAfterStep) {
                store.reset();  // closing may fail on the disk too; nothing may be lost
                if (vfs.Injected() != injectedBefore)
                    vfs.Disarm();
                // Opening is not part of the sequence: a store that cannot open is another
                // matter.
                vfs.Suspend(true);
                store = std::make_unique<SettingsStore>(file);
                vfs.Suspend(false);
                EXPECT_EQ(Text(Reads(*store, saved)), Text(saved)) << "after reopening";
                visible = saved;
            }
        }
        const std::uint64_t operations = vfs.Count(c.operation);
        vfs.Disarm();
        figures.injected += vfs.Injected() - injectedBefore;
        ++figures.runs;
        store.reset();

        Testing::SqliteConnection check(file);
        EXPECT_EQ(check.QueryText("PRAGMA integrity_check"), "ok");
        SettingsStore reopened(file);
        EXPECT_EQ(Text(Reads(reopened, saved)), Text(saved))
            << "the file does not hold exactly the acknowledged saves";
        return operations;
    }

    Testing::LogCapture log;
    FaultyVfs vfs;
    Figures figures;
};

TEST_P(SettingsStoreFaultTest, EveryFailingOperationOverASaveSequenceLosesNothing) {
    const std::uint64_t total = RunSequence(0);
    ASSERT_GT(total, 0u) << "the sequence made no " << ToString(GetParam().operation);
    ASSERT_EQ(figures.injected, 0u);
    for (std::uint64_t n = 1; n <= total && !HasFailure(); ++n) {
        SCOPED_TRACE(ToString(GetParam().operation) + " " + std::to_string(n) + " of " +
                     std::to_string(total) + " fails with " + ToString(GetParam().fault));
        RunSequence(n);
    }
    std::printf("%s/%s: %llu operations, %llu faults injected, %llu saves failed\n",
                ToString(GetParam().operation).c_str(), ToString(GetParam().fault).c_str(),
                static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(figures.injected),
                static_cast<unsigned long long>(figures.failedSaves));
    EXPECT_GE(figures.injected, total) << "some operations were never failed";
    if (GetParam().fault != Fault::Busy) {
        // A busy lock is waited out; a broken disk must show.
        EXPECT_GT(figures.failedSaves, 0u) << "no injected fault ever failed a save";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsStoreFaultTest,
                         ::testing::Values(FaultCase{Operation::Write, Fault::IoError},
                                           FaultCase{Operation::Write, Fault::DiskFull},
                                           FaultCase{Operation::Sync, Fault::IoError},
                                           FaultCase{Operation::Lock, Fault::IoError},
                                           FaultCase{Operation::Lock, Fault::Busy}),
                         [](const auto& info) {
                             return ToString(info.param.operation) + "_" +
                                    ToString(info.param.fault);
                         });

}  // namespace
}  // namespace Vantrel::Engine
