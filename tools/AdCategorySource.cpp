#include "tools/AdCategorySource.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "vantrel/core/AdCategoryText.h"

namespace Vantrel {
namespace {

// Why the name cannot be a member, or nothing when it can (the rule the kit applies too).
std::optional<std::string> refusal(std::string_view name) {
    if (const char* why = AdCategoryText::MemberNameRefusal(name))
        return std::string(why);
    return std::nullopt;
}

// A name that is a decimal number: its 32-bit value.
std::optional<std::int32_t> valueOf(std::string_view text) {
    if (text.front() == '+')
        text.remove_prefix(1);  // from_chars takes a minus sign only
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One platform's list, checked: what each non-empty name gives.
struct Entry {
    std::string name;      // trimmed; empty for a number
    std::int32_t value{};  // the member's position among the non-empty names, or the number
};

[[noreturn]] void refuse(std::string_view platform, std::size_t index, std::string_view name,
                         const std::string& why) {
    std::string shown;
    for (char c : name) {
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else
            shown += c;
    }
    throw std::invalid_argument("AdCategory: the " + std::string(platform) + " ad unit at index " +
                                std::to_string(index) + " has the category \"" + shown +
                                "\", which " + why);
}

std::vector<Entry> entriesOf(std::string_view platform, const std::vector<std::string>& names) {
    std::vector<Entry> entries;
    std::unordered_map<std::int32_t, std::size_t> unitOfValue;  // value -> list index
    std::unordered_map<std::string, std::size_t> unitOfName;    // trimmed name -> list index
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string_view trimmed = AdCategoryText::Trim(names[index]);
        if (trimmed.empty())
            continue;  // no placement
        Entry entry;
        if (AdCategoryText::IsDecimal(trimmed)) {
            // A number stands for its placement by itself and needs no member.
            const std::optional<std::int32_t> value = valueOf(trimmed);
            if (!value)
                refuse(platform, index, names[index], "is a number outside the 32-bit range");
            entry.value = *value;
        } else {
            if (const std::optional<std::string> why = refusal(trimmed))
                refuse(platform, index, names[index], "is not a usable member name: it " + *why);
            entry.name = std::string(trimmed);
            entry.value = static_cast<std::int32_t>(entries.size());
            const auto [it, added] = unitOfName.emplace(entry.name, index);
            if (!added) {
                refuse(
                    platform, index, names[index],
                    "names the same member as the ad unit at index " + std::to_string(it->second));
            }
        }
        // Two units on one placement would merge: the same name (once trimmed), the same
        // number, or a number equal to a member's position.
        const auto [it, added] = unitOfValue.emplace(entry.value, index);
        if (!added) {
            refuse(platform, index, names[index],
                   "gives placement " + std::to_string(entry.value) +
                       ", the same as the ad unit at index " + std::to_string(it->second));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

class SourceText {
public:
    void Line(std::string_view line) {
        text += line;
        text += kHostNewline;
    }
    // Member lines end in ",\n" whatever the host.
    void Member(std::string_view entry) {
        text += "        ";
        text += entry;
        text += ",\n";
    }
    template <class Write>
    void Sections(const std::vector<Entry>& ios, const std::vector<Entry>& android, Write write) {
        Line("#if VANTREL_PLATFORM_IOS");
        for (const Entry& e : ios)
            write(*this, e);
        Line("#endif");
        Line("#if VANTREL_PLATFORM_ANDROID");
        for (const Entry& e : android)
            write(*this, e);
        Line("#endif");
    }
    std::string text;
};

}  // namespace

std::string AdCategorySource(const std::vector<std::string>& iosCategories,
                             const std::vector<std::string>& androidCategories) {
    // Every name is checked before any text is made.
    const std::vector<Entry> ios = entriesOf("iOS", iosCategories);
    const std::vector<Entry> android = entriesOf("Android", androidCategories);

    SourceText out;
    out.Line("namespace Vantrel {");
    out.Line("    enum AdCategory : int {");
    // Each member states its value: its position among the platform's non-empty names,
    // numbers included, so a named unit listed after numeric ones does not take their values.
    out.Sections(ios, android, [](SourceText& o, const Entry& e) {
        if (!e.name.empty())
            o.Member(e.name + " = " + std::to_string(e.value));
    });
    out.Line("    };");
    out.Line("}");
    // The member names by value: position i holds the name of the member with value i, or
    // null where a number has that position. The closing null entry keeps the array
    // well-formed when the compiled section is empty.
    out.Line("namespace Vantrel::GeneratedAdCategory {");
    out.Line("    inline constexpr const char* MemberNames[] = {");
    out.Sections(ios, android, [](SourceText& o, const Entry& e) {
        o.Member(e.name.empty() ? std::string("nullptr") : "\"" + e.name + "\"");
    });
    out.Line("        nullptr,");
    out.Line("    };");
    out.Line("}");
    return out.text;
}

}  // namespace Vantrel
