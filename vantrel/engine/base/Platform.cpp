/*
 * Settles what the host said about the app at construction and answers from it afterwards; the
 * system language is worked out once, so later changes to the environment don't show. The list of
 * opened addresses is the one member that changes, and its mutex guards both the recording and the
 * copy handed out. Asking for the cache folder touches the disk on each call.
 */
#include "vantrel/engine/base/Platform.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Vantrel::Engine {

namespace {

struct LanguageName {
    std::string_view code;  // ISO 639-1
    std::string_view name;
};

// The languages a phone's settings commonly offer, named as the engine names them.
constexpr std::array<LanguageName, 43> kLanguages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},     {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},        {"de", "German"},
    {"el", "Greek"},         {"en", "English"},    {"es", "Spanish"},       {"et", "Estonian"},
    {"eu", "Basque"},        {"fi", "Finnish"},    {"fo", "Faroese"},       {"fr", "French"},
    {"he", "Hebrew"},        {"hi", "Hindi"},      {"hr", "SerboCroatian"}, {"hu", "Hungarian"},
    {"id", "Indonesian"},    {"is", "Icelandic"},  {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lt", "Lithuanian"}, {"lv", "Latvian"},       {"nb", "Norwegian"},
    {"nl", "Dutch"},         {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},    {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"sr", "SerboCroatian"}, {"sv", "Swedish"},    {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

// The first variable that is set and not empty decides, even if it names no language: LC_ALL=C
// with LANG=de_DE gives "C", and the language becomes "Unknown".
std::string localeOfProcess() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    }
    return {};
}

}  // namespace

std::string Platform::LanguageOfLocale(std::string_view locale) {
    // "pt_BR.UTF-8@euro": the language is the letters before the first separator.
    std::string code;
    for (char c : locale) {
        // The cast matters: passing a negative char to isalpha is undefined.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const LanguageName& l : kLanguages) {
        // The whole code has to match, so "deu" does not find "de", and an empty locale matches
        // nothing.
        if (l.code == code)
            return std::string(l.name);
    }
    return "Unknown";
}

// Members are initialised in the order the class declares them, so options is ready when
// systemLanguage reads it; opts has been moved from by then.
Platform::Platform(std::filesystem::path dataDirectory, PlatformOptions opts)
    : dataDirectory(std::move(dataDirectory)),
      options(std::move(opts)),
      systemLanguage(options.systemLanguage.empty() ? LanguageOfLocale(localeOfProcess())
                                                    : options.systemLanguage) {}

std::filesystem::path Platform::CacheDirectory() const {
    std::filesystem::path folder = options.cacheDirectory;
    if (folder.empty() && !dataDirectory.empty())
        folder = dataDirectory / "cache";
    // Makes missing parent folders too and accepts an existing folder; other failures throw
    // filesystem_error.
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    return folder;
}

void Platform::OpenAddress(const std::string& address) {
    {
        std::lock_guard lock(openedMutex);
        opened.push_back(address);
    }
    // Called after the lock is released, so an opener may itself call back into this object, and a
    // slow one doesn't hold up other threads.
    if (options.addressOpener)
        options.addressOpener(address);
}

std::vector<std::string> Platform::OpenedAddresses() const {
    std::lock_guard lock(openedMutex);
    return opened;
}

}  // namespace Vantrel::Engine
