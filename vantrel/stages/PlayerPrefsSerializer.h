#pragma once
/// @class Vantrel::PlayerPrefsSerializer
/// PlayerPrefsSerializer: stores a plain record as JSON text in the settings store under a
/// key, reads it back, and flushes the store only when something was written since the last
/// flush. Safe from any thread: the store takes its own lock and the flush is serialised.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/storage/SettingsStore.h"

namespace Vantrel {

class PlayerPrefsSerializer {
public:
    PlayerPrefsSerializer() = delete;

    /// The record stored under `key`, or nullptr when nothing (or empty text) is stored there.
    /// Members the text lacks keep T's defaults; text that is not valid JSON for T throws
    /// Engine::JsonRecordError naming the key; std::logic_error without a live runtime.
    template <class T>
    static std::unique_ptr<T> GetData(std::string_view key) {
        const std::string text = store().GetString(key);
        if (text.empty())
            return nullptr;
        try {
            return Engine::NewFromJson<T>(text);
        } catch (const Engine::JsonRecordError& e) {
            throw e.InFile("settings key \"" + std::string(key) + "\"");
        }
    }

    /// Writes `data` as JSON (nullptr as empty text) under `key`, kept in memory until Save.
    /// Never throws: false when the record cannot be written or the store refuses it. Either
    /// way the next Save flushes.
    template <class T>
    [[nodiscard]] static bool SetData(std::string_view key, const T* data) noexcept {
        bool written = false;
        try {
            const std::string text = data ? Engine::ToJson(*data) : std::string();
            store().SetString(key, text);
            written = true;
        } catch (...) {
        }
        _hasChange().store(true);
        return written;
    }
    /// (A pointer, const or not, takes the overload above.)
    template <class T>
    requires(!std::is_pointer_v<T>)
        [[nodiscard]] static bool SetData(std::string_view key, const T& data) noexcept {
        return SetData(key, &data);
    }
    /// As above, for a shared record.
    template <class T>
    [[nodiscard]] static bool SetData(std::string_view key,
                                      const std::shared_ptr<T>& data) noexcept {
        return SetData(key, data.get());
    }

    /// Flushes the settings store if anything was written since the last flush. A failing
    /// flush throws (Engine::SettingsStoreError) and the next Save tries again; a write that
    /// lands during the flush is flushed by the next Save.
    static void Save();

private:
    static std::atomic<bool>& _hasChange();
    static std::mutex& LockObject();
    static Engine::SettingsStore& store();
};

}  // namespace Vantrel
