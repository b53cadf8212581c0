#pragma once
// The asset files of an Android package (its assets/ folder), read through the activity's
// android.content.res.AssetManager over the Java bridge.

#include <optional>
#include <string>
#include <string_view>

#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/storage/AssetSource.h"

namespace Vantrel::Host {

class PackageAssetSource final : public Engine::AssetSource {
public:
    // The AssetManager of `context` (an Activity or the application); throws JavaException
    // when the context has none.
    explicit PackageAssetSource(const Engine::Java::JavaObject& context);

    std::optional<std::string> Read(std::string_view path) const override;
    // "package:assets/<path>".
    std::string Describe(std::string_view path) const override;

private:
    Engine::Java::JavaObject assetManager;
};

}  // namespace Vantrel::Host
