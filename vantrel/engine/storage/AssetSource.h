#pragma once
/// @file
/// AssetSource: where a runtime's asset files come from, by path below the asset root
/// ("AppConfig.json", "audio/click.wav"). On the desktop a folder (FolderAssetSource); on
/// Android the app package, read through the AssetManager (vantrel/host/android). Safe to use
/// from any thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vantrel::Engine {

/// An asset that is there but cannot be read: names the asset (as its source describes it) and
/// what went wrong.
class AssetReadError : public std::runtime_error {
public:
    /// `asset` as AssetSource::Describe names it; `problem` what went wrong.
    AssetReadError(std::string asset, std::string problem)
        : std::runtime_error(asset + ": " + problem),
          asset(std::move(asset)),
          problem(std::move(problem)) {}
    /// The asset, as its source names it.
    const std::string& Asset() const noexcept { return asset; }
    /// What went wrong.
    const std::string& Problem() const noexcept { return problem; }

private:
    std::string asset;
    std::string problem;
};

/// A source of asset files; implementations are safe to use from any thread.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    /// The bytes of the asset at `path` (relative, '/'-separated, checked by the caller), or
    /// nothing when there is no such asset. An asset that is there but cannot be read throws
    /// AssetReadError.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;

    /// How error messages name the asset at `path` (a file path, or "package:assets/...").
    virtual std::string Describe(std::string_view path) const = 0;
};

/// The asset files under a folder of the file system.
class FolderAssetSource final : public AssetSource {
public:
    /// The files under `root`; nothing is read yet.
    explicit FolderAssetSource(std::filesystem::path root) : root(std::move(root)) {}

    /// The folder.
    const std::filesystem::path& Root() const { return root; }
    /// The file `root/path`; nothing when there is none (AssetReadError when it is there but
    /// is no regular file or cannot be read).
    std::optional<std::string> Read(std::string_view path) const override;
    /// The file's path.
    std::string Describe(std::string_view path) const override;

private:
    std::filesystem::path root;
};

}  // namespace Vantrel::Engine
