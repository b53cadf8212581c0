#include "vantrel/core/category/AdCategory.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/core/AdCategoryText.h"
#include "vantrel/core/AppConfig.h"
#include "vantrel/engine/Runtime.h"

namespace Vantrel {
namespace {

[[noreturn]] void fail(std::string_view name, const char* why) {
    throw std::invalid_argument("AdCategory: \"" + std::string(name) + "\" " + why);
}

// The member names of one configured list, by the generator's rule.
struct NameTable {
    std::vector<std::string> categories;  // the configured texts it was made from
    std::vector<std::string> names;       // empty where the position has no member
    std::vector<const char*> table;       // into names; null where there is no member
};

struct NameTables {
    std::mutex mutex;
    // Every table ever made stays: a span handed out earlier must stay valid.
    std::vector<std::unique_ptr<NameTable>> made;
};

NameTables& tables() {
    static auto* t = new NameTables();  // process-wide, never destroyed
    return *t;
}

// The names of the running app's configuration (the Android ad-unit list, the one the ad
// module maps), so that the kit converts exactly as the header the game generated from that
// configuration declares, whatever header the kit itself was built with. Without a runtime
// or a configuration there are no names (numbers still convert).
std::span<const char* const> configuredNames() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime)
        return {};
    const AppConfig* config = nullptr;
    try {
        config = AppConfig::Instance();
    } catch (...) {
        return {};  // an unreadable configuration is reported by the services that read it
    }
    if (!config)
        return {};
    // Compared by content: a reloaded configuration may sit where the old one was.
    std::vector<std::string> categories;
    for (const MAXAdsAdUnitConfig& unit : config->MAXAds.Android.AdUnitList)
        categories.push_back(unit.Category);
    NameTables& t = tables();
    std::lock_guard lock(t.mutex);
    if (!t.made.empty() && t.made.back()->categories == categories)
        return t.made.back()->table;
    auto table = std::make_unique<NameTable>();
    for (const std::string& category : categories) {
        const std::string_view text = AdCategoryText::Trim(category);
        if (text.empty())
            continue;  // no placement, no position
        const bool member =
            !AdCategoryText::IsDecimal(text) && !AdCategoryText::MemberNameRefusal(text);
        table->names.emplace_back(member ? std::string(text) : std::string());
    }
    for (const std::string& name : table->names)
        table->table.push_back(name.empty() ? nullptr : name.c_str());
    table->categories = std::move(categories);
    t.made.push_back(std::move(table));
    return t.made.back()->table;
}

}  // namespace

std::span<const char* const> AdCategoryMemberNames() {
    return configuredNames();
}

AdCategory ToAdCategory(std::string_view name) {
    return ToAdCategory(name, configuredNames());
}

AdCategory ToAdCategory(std::string_view name, std::span<const char* const> memberNames) {
    const std::string_view text = AdCategoryText::Trim(name);
    if (AdCategoryText::IsDecimal(text)) {
        std::string_view digits = text;
        if (digits.front() == '+')
            digits.remove_prefix(1);  // from_chars takes a minus sign only
        std::int32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            fail(name, "is a number outside the 32-bit range");
        return static_cast<AdCategory>(value);
    }
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        const char* member = memberNames[i];
        if (member && text == std::string_view(member))
            return static_cast<AdCategory>(static_cast<std::int32_t>(i));
    }
    fail(name, "is neither a decimal number nor the name of an AdCategory member");
}

}  // namespace Vantrel
