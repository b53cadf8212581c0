/*
 * Reads package assets by calling Java: the constructor fetches the AssetManager once, and each
 * Read opens a stream on it and has a Java helper return the whole content. A missing asset gives
 * nullopt, while other Java exceptions from these calls become AssetReadError.
 */
#include "vantrel/host/android/PackageAssetSource.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "vantrel/engine/java/JavaException.h"

namespace Vantrel::Host {
namespace {

constexpr std::string_view kPackageAssetsClass = "com.vantrel.host.PackageAssets";

}  // namespace

PackageAssetSource::PackageAssetSource(const Engine::Java::JavaObject& context)
    : assetManager(context.Call<Engine::Java::JavaObject>("getAssets")) {
    // Refusing null here lets Read use assetManager without checking it.
    if (assetManager.IsNull())
        throw std::invalid_argument("the app's context has no AssetManager (getAssets() is null)");
}

std::optional<std::string> PackageAssetSource::Read(std::string_view path) const {
    using Engine::Java::JavaException;
    using Engine::Java::JavaObject;
    JavaObject stream;
    try {
        stream = assetManager.Call<JavaObject>("open", std::string(path));
    } catch (const JavaException& e) {
        // What AssetManager.open throws for a name the package does not have.
        if (e.JavaClassName() == "java.io.FileNotFoundException")
            return std::nullopt;
        throw Engine::AssetReadError(
            Describe(path),
            "the asset cannot be opened (" + e.JavaClassName() + ": " + e.JavaMessage() + ")");
    }
    // Kept apart from the opening step: once the stream is open, even a FileNotFoundException
    // counts as a read error, not as a missing asset.
    try {
        // Read to the end and closed in Java: one call over the bridge per asset.
        const auto bytes = JavaObject::CallStatic<std::vector<std::int8_t>>(kPackageAssetsClass,
                                                                            "readAll", stream);
        // Java bytes are signed, and the cast keeps their bits: -1 becomes 0xFF. The explicit size
        // preserves zero bytes, and an empty asset gives an empty string, not nullopt.
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } catch (const JavaException& e) {
        throw Engine::AssetReadError(
            Describe(path),
            "the asset cannot be read (" + e.JavaClassName() + ": " + e.JavaMessage() + ")");
    }
}

std::string PackageAssetSource::Describe(std::string_view path) const {
    return "package:assets/" + std::string(path);
}

}  // namespace Vantrel::Host
