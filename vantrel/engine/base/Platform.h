#pragma once
/// @class Vantrel::Engine::Platform
/// Platform: what the host platform tells the app about itself (its data and cache folders,
/// version, package identifier and language) and the service that opens a web address
/// outside the app. The runtime owns one, made from RuntimeOptions::platform; every address
/// it is asked to open is also recorded, so tests and the simulator can see what was opened.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Engine {

/// Opens one address outside the app (a browser, the store app). Called on the thread that
/// asked; must not throw for an address it cannot open.
using AddressOpener = std::function<void(const std::string& address)>;

/// How a host describes the app to the runtime's Platform.
struct PlatformOptions {
    /// The app's temporary cache folder; empty: "cache" inside the data directory.
    std::filesystem::path cacheDirectory;
    /// The application version ("1.4.2").
    std::string applicationVersion = "1.0";
    /// The application's package identifier ("com.company.game").
    std::string packageIdentifier = "com.vantrel.game";
    /// The name of the system language ("English"); empty: taken from the process locale
    /// (LC_ALL, LC_MESSAGES, LANG), "Unknown" when that names no language.
    std::string systemLanguage;
    /// Where opened addresses go; empty: they are only recorded.
    AddressOpener addressOpener;
};

class Platform {
public:
    /// Made by the runtime from RuntimeOptions.
    Platform(std::filesystem::path dataDirectory, PlatformOptions options);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The app's data folder.
    const std::filesystem::path& DataDirectory() const { return dataDirectory; }
    /// The cache folder, made when it does not exist yet; empty when the runtime has neither
    /// a cache nor a data directory.
    std::filesystem::path CacheDirectory() const;
    /// The application version.
    const std::string& ApplicationVersion() const { return options.applicationVersion; }
    /// The application's package identifier.
    const std::string& PackageIdentifier() const { return options.packageIdentifier; }
    /// The name of the system language ("English").
    const std::string& SystemLanguage() const { return systemLanguage; }

    /// Records the address, then hands it to the opener. Safe from any thread.
    void OpenAddress(const std::string& address);
    /// Every address asked for so far, in order.
    std::vector<std::string> OpenedAddresses() const;

    /// The language name of a POSIX locale ("de_DE.UTF-8" gives "German"); "Unknown" when
    /// the locale names no language this table knows ("C", "POSIX", empty).
    static std::string LanguageOfLocale(std::string_view locale);

private:
    const std::filesystem::path dataDirectory;
    const PlatformOptions options;
    const std::string systemLanguage;
    mutable std::mutex openedMutex;
    std::vector<std::string> opened;
};

}  // namespace Vantrel::Engine
