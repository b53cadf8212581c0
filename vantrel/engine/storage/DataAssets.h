#pragma once
/// @class Vantrel::Engine::DataAssets
/// DataAssets: the data assets of one runtime, JSON files of its asset source loaded by
/// resource name into records ("AppConfig" is AppConfig.json: `<root>/AppConfig.json` on the
/// desktop, `assets/AppConfig.json` in an Android package). A loaded asset is kept until it is
/// unloaded; a name without a file is no asset (nullptr), not an error. Safe to use from any
/// thread.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "vantrel/engine/storage/AssetSource.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel::Engine {

class DataAssets {
public:
    /// The assets under the folder `root`; nothing is read yet.
    explicit DataAssets(std::filesystem::path root);
    /// The assets of any source (the app package on Android); a null source has no assets.
    explicit DataAssets(std::shared_ptr<const AssetSource> source);
    DataAssets(const DataAssets&) = delete;
    DataAssets& operator=(const DataAssets&) = delete;

    /// The folder of a folder source; empty for any other source.
    const std::filesystem::path& Root() const { return root; }
    /// Where the assets are read from.
    const AssetSource* Source() const { return source.get(); }

    /// The file of a resource name below the root. Names are relative paths without "." or
    /// ".." steps (std::invalid_argument otherwise).
    std::filesystem::path PathOf(std::string_view name) const;
    /// The asset path of a resource name ("stages/One" is "stages/One.json"), checked as PathOf.
    static std::string AssetPathOf(std::string_view name);
    /// Where the asset `name` is looked for, for messages: "<root>/AppConfig.json under the
    /// asset root <root>" for a folder, "package:assets/AppConfig.json" for the app package.
    std::string Describe(std::string_view name) const;

    /// The asset `name` as a T: the one already loaded, or read now. nullptr when there is no
    /// such file; a file that is not valid JSON for T is a JsonRecordError naming the file and
    /// the member.
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        const Key key{std::string(name), std::type_index(typeid(T))};
        std::lock_guard lock(mutex);
        if (auto it = loaded.find(key); it != loaded.end())
            return std::static_pointer_cast<T>(it->second);
        const std::string path = AssetPathOf(name);
        std::optional<std::string> text = readAsset(path);
        if (!text)
            return nullptr;
        std::shared_ptr<T> asset = RecordAccess::MakeUnique<T>();
        try {
            FromJsonValue(ParseJson(*text), *asset);
        } catch (const JsonRecordError& e) {
            throw e.InFile(source->Describe(path));
        }
        loaded.emplace(key, asset);
        ++loads;
        return asset;
    }

    /// Forgets the asset (every type it was loaded as); the next Load reads the file again.
    /// Returns whether anything was loaded under that name.
    bool Unload(std::string_view name);
    /// Forgets every asset.
    void UnloadAll();
    /// Whether the asset is loaded (as any type).
    bool IsLoaded(std::string_view name) const;
    /// How many times a file was read into an asset.
    std::size_t LoadCount() const;

private:
    using Key = std::pair<std::string, std::type_index>;
    // The asset's text, or nothing when there is no such asset.
    std::optional<std::string> readAsset(const std::string& path) const;

    std::filesystem::path root;
    std::shared_ptr<const AssetSource> source;
    mutable std::mutex mutex;
    std::map<Key, std::shared_ptr<void>> loaded;
    std::size_t loads = 0;
};

/// What a process-wide Instance property keeps: a weak hold on one asset of the current
/// runtime, loaded again once the engine has unloaded it (or the runtime has gone).
template <class T>
class AssetSlot {
public:
    /// The live asset `name`, or nullptr when there is none; needs a Runtime.
    T* Get(DataAssets& assets, std::string_view name) {
        std::lock_guard lock(mutex);
        if (std::shared_ptr<T> live = asset.lock())
            return live.get();
        std::shared_ptr<T> fresh = assets.Load<T>(name);
        asset = fresh;
        return fresh.get();
    }

private:
    std::mutex mutex;
    std::weak_ptr<T> asset;
};

}  // namespace Vantrel::Engine
