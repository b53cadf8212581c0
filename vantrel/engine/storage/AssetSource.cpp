/*
 * Reads whole files below a root folder into memory, telling a missing file (an empty optional)
 * from one that is there but unusable (AssetReadError).
 */
#include "vantrel/engine/storage/AssetSource.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Vantrel::Engine {

std::optional<std::string> FolderAssetSource::Read(std::string_view path) const {
    // The path must be relative: joining an absolute one would drop root.
    const std::filesystem::path file = root / std::filesystem::path(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        if (std::filesystem::exists(file, error))
            throw AssetReadError(file.string(), "the asset is not a regular file");
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, with no line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetReadError(file.string(), "the file cannot be opened");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw AssetReadError(file.string(), "the file cannot be read");
    return bytes;
}

std::string FolderAssetSource::Describe(std::string_view path) const {
    return (root / std::filesystem::path(path)).string();
}

}  // namespace Vantrel::Engine
