#include "vantrel/engine/storage/DataAssets.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Vantrel::Engine {

DataAssets::DataAssets(std::filesystem::path root_) : root(std::move(root_)) {}

std::filesystem::path DataAssets::PathOf(std::string_view name) const {
    const std::filesystem::path relative(name);
    bool valid = !name.empty() && relative.is_relative() && !relative.has_root_name();
    for (const auto& step : relative) {
        if (step == "." || step == ".." || step.empty())
            valid = false;
    }
    if (!valid) {
        throw std::invalid_argument("asset name \"" + std::string(name) +
                                    "\" is not a relative path below the asset root");
    }
    return root / (std::string(name) + ".json");
}

std::optional<std::string> DataAssets::readFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        if (std::filesystem::exists(file, error)) {
            throw JsonRecordError({}, "the asset is not a regular file", file.string());
        }
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw JsonRecordError({}, "the file cannot be opened", file.string());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw JsonRecordError({}, "the file cannot be read", file.string());
    return text;
}

bool DataAssets::Unload(std::string_view name) {
    std::lock_guard lock(mutex);
    bool any = false;
    for (auto it = loaded.begin(); it != loaded.end();) {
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
    return loads;
}

}  // namespace Vantrel::Engine
