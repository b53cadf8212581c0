/*
 * Turns resource names into checked asset paths, fetches their text from the source and manages
 * the cache that Load fills. Load holds the mutex through lookup, reading and parsing, so the
 * cache methods here wait for a load in progress. The cache is keyed by name and record type
 * together, so one name may have several entries.
 */
#include "vantrel/engine/storage/DataAssets.h"

#include <stdexcept>

namespace Vantrel::Engine {

// root is declared before source and so is initialised first; the folder source copies the member,
// not the moved-from parameter.
DataAssets::DataAssets(std::filesystem::path root_)
    : root(std::move(root_)), source(std::make_shared<FolderAssetSource>(root)) {}

DataAssets::DataAssets(std::shared_ptr<const AssetSource> source_) : source(std::move(source_)) {
    // The cast of a null source gives null too, so root then stays empty.
    if (const auto* folder = dynamic_cast<const FolderAssetSource*>(source.get()))
        root = folder->Root();
}

std::filesystem::path DataAssets::PathOf(std::string_view name) const {
    return root / AssetPathOf(name);
}

std::string DataAssets::AssetPathOf(std::string_view name) {
    const std::filesystem::path relative(name);
    // The empty name needs its own test, as the loop below has no steps to visit for it. A root
    // name is tested apart because on Windows "C:x" counts as relative.
    bool valid = !name.empty() && relative.is_relative() && !relative.has_root_name();
    for (const auto& step : relative) {
        // A trailing slash yields an empty last step, so "stages/" is refused.
        if (step == "." || step == ".." || step.empty())
            valid = false;
    }
    if (!valid) {
        throw std::invalid_argument("asset name \"" + std::string(name) +
                                    "\" is not a relative path below the asset root");
    }
    return relative.generic_string() + ".json";
}

std::string DataAssets::Describe(std::string_view name) const {
    if (!source)
        return "no asset source";
    if (dynamic_cast<const FolderAssetSource*>(source.get()) != nullptr)
        return PathOf(name).string() + " under the asset root " + root.string();
    return source->Describe(AssetPathOf(name));
}

std::optional<std::string> DataAssets::readAsset(const std::string& path) const {
    if (!source)
        return std::nullopt;
    try {
        return source->Read(path);
    } catch (const AssetReadError& e) {
        // Load calls this outside its own try block, so the file name is put into the error here.
        throw JsonRecordError({}, e.Problem(), e.Asset());
    }
}

bool DataAssets::Unload(std::string_view name) {
    std::lock_guard lock(mutex);
    bool any = false;
    for (auto it = loaded.begin(); it != loaded.end();) {
        // Compares the name alone and goes on after a match, to drop the entry of every type.
        // Records still held through a shared_ptr elsewhere live on.
        if (it->first.first == name) {
            it = loaded.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

void DataAssets::UnloadAll() {
    std::lock_guard lock(mutex);
    loaded.clear();
}

bool DataAssets::IsLoaded(std::string_view name) const {
    std::lock_guard lock(mutex);
    for (const auto& entry : loaded) {
        if (entry.first.first == name)
            return true;
    }
    return false;
}

std::size_t DataAssets::LoadCount() const {
    std::lock_guard lock(mutex);
    // Unloading does not lower this count, so loading, unloading and loading again gives 2.
    return loads;
}

}  // namespace Vantrel::Engine
