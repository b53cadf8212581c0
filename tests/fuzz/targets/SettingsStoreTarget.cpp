// The settings store opening whatever file it finds as its database. The input is the file
// (its first two bytes give the file's length), then a script of writes, deletes, saves and
// reopenings. Whatever the file was, the store opens, a file it cannot use is moved aside
// byte for byte (never deleted), saves succeed, reads see every change, and a reopened store
// holds exactly what was saved.

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "vantrel/engine/storage/SettingsStore.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Vantrel::Fuzz {
namespace {

constexpr std::string_view kTarget = "settings_store";

// Keys the script uses: plain ones, and ones that would change a statement pasted into SQL.
const std::string kKeys[] = {
    "a",
    "b",
    "StageClearInfoRepository",
    "",
    "'; DROP TABLE settings; --",
    std::string("nul\0key", 7),
    "\xC3\xA9t\xC3\xA9",
    std::string(300, 'k'),
};

using Value = std::variant<std::int32_t, std::string>;
using Model = std::map<std::string, std::optional<Value>>;

class Reader {
public:
    explicit Reader(Input input) : input(input) {}
    bool Done() const { return at >= input.size(); }
    std::uint8_t Byte() { return Done() ? 0 : input[at++]; }
    Input Take(std::size_t n) {
        n = std::min(n, input.size() - at);
        const Input part = input.subspan(at, n);
        at += n;
        return part;
    }

private:
    Input input;
    std::size_t at = 0;
};

// The store's view of every script key matches `model`.
void Expect(const Engine::SettingsStore& store, const Model& model, std::string_view when) {
    for (const std::string& key : kKeys) {
        const auto it = model.find(key);
        const std::optional<Value>& expected = it->second;
        VANTREL_FUZZ_CHECK(kTarget, store.HasKey(key) == expected.has_value(),
                           "key \"" + key + "\" present/absent wrongly " + std::string(when));
        if (!expected)
            continue;
        if (const auto* number = std::get_if<std::int32_t>(&*expected)) {
            VANTREL_FUZZ_CHECK(kTarget,
                               store.GetInt(key) == *number && store.GetString(key).empty(),
                               "key \"" + key + "\" lost its number " + std::string(when));
        } else {
            const std::string& text = std::get<std::string>(*expected);
            VANTREL_FUZZ_CHECK(kTarget, store.GetString(key) == text && store.GetInt(key) == 0,
                               "key \"" + key + "\" lost its text " + std::string(when));
        }
    }
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Engine::SettingsStore> Open(const std::filesystem::path& file) {
    try {
        return std::make_unique<Engine::SettingsStore>(file);
    } catch (const std::exception& error) {
        Fail(kTarget, std::string("the store did not open: ") + error.what());
    }
}

void Save(Engine::SettingsStore& store) {
    try {
        store.Save();
    } catch (const std::exception& error) {
        Fail(kTarget, std::string("a save on a usable folder failed: ") + error.what());
    }
}

}  // namespace

void SettingsStoreFile(Input input) {
    Reader reader(input);
    const std::size_t fileSize = std::size_t{reader.Byte()} << 8 | reader.Byte();
    const Input original = reader.Take(fileSize);

    const std::filesystem::path folder = ScratchDirectory() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / Engine::SettingsStore::kFileName;
    if (!original.empty()) {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(original.data()),
                  static_cast<std::streamsize>(original.size()));
    }

    std::unique_ptr<Engine::SettingsStore> store = Open(file);
    // A file set aside is the file that was there, untouched.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".unreadable") != std::string::npos &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
            name.find("-journal") == std::string::npos) {
            VANTREL_FUZZ_CHECK(kTarget, Contents(entry.path()) == std::string(AsText(original)),
                               "the file moved aside is not the file that was there");
        }
    }

    // Whatever the file held under the script's keys is where the model starts. A key that
    // reads as 0 or "" is told apart by writing nothing: its value is whichever HasKey and
    // the getters say.
    Model saved;
    for (const std::string& key : kKeys) {
        std::optional<Value> value;
        if (store->HasKey(key)) {
            const std::int32_t number = store->GetInt(key);
            value = number != 0 || store->GetString(key).empty() ? Value(number)
                                                                 : Value(store->GetString(key));
        }
        saved[key] = value;
    }
    Model visible = saved;

    // A longer script finds nothing a shorter one does not, only more slowly.
    constexpr int kMostSteps = 200;
    for (int step = 0; step < kMostSteps && !reader.Done(); ++step) {
        const std::uint8_t op = reader.Byte();
        const std::string& key = kKeys[(op >> 3) % std::size(kKeys)];
        switch (op % 5) {
            case 0: {
                std::int32_t number = 0;
                const Input bytes = reader.Take(sizeof number);
                std::memcpy(&number, bytes.data(), bytes.size());
                store->SetInt(key, number);
                visible[key] = Value(number);
                break;
            }
            case 1: {
                const std::string text(AsText(reader.Take(reader.Byte() % 64)));
                store->SetString(key, text);
                visible[key] = Value(text);
                break;
            }
            case 2:
                store->DeleteKey(key);
                visible[key] = std::nullopt;
                break;
            case 3:
                Save(*store);
                VANTREL_FUZZ_CHECK(kTarget, store->PendingChanges() == 0,
                                   "a save left changes pending");
                saved = visible;
                break;
            case 4:
                store.reset();
                store = Open(file);
                visible = saved;
                Expect(*store, visible, "after reopening");
                break;
        }
        Expect(*store, visible, "after a change");
    }
    Save(*store);
    store.reset();
    store = Open(file);
    Expect(*store, visible, "after the last save and a reopening");
}

}  // namespace Vantrel::Fuzz
