/*
 * Splits fuzz input into two name lists, and reads the text of a generated header back into the
 * entries of one platform. ParseSection cuts the header into trimmed lines, finds the enumeration
 * and the name table, collects the platform's lines from both, and only then parses them one at a
 * time. The first line that does not fit ends the parse with no result and a reason. The lines are
 * views into the caller's header, while the results hold their own strings.
 */
#include "tests/fuzz/AdCategoryOutput.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Vantrel::Fuzz {
namespace {

// C++20's keywords and alternative tokens, and what the generated header and its users
// declare next to the members.
constexpr std::string_view kTaken[] = {
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char8_t",
    "char16_t",
    "char32_t",
    "class",
    "compl",
    "concept",
    "const",
    "consteval",
    "constexpr",
    "constinit",
    "const_cast",
    "continue",
    "co_await",
    "co_return",
    "co_yield",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",
    // the header's own symbols and the macros it tests
    "Vantrel",
    "AdCategory",
    "GeneratedAdCategory",
    "MemberNames",
    "VANTREL_PLATFORM_IOS",
    "VANTREL_PLATFORM_ANDROID",
    // macros every translation unit may see
    "__FILE__",
    "__LINE__",
    "__DATE__",
    "__TIME__",
    "__cplusplus",
    "__COUNTER__",
    "NULL",
    "__STDC__",
    "__STDC_HOSTED__",
    "__func__",
    "__VA_ARGS__",
};

// The '\r' goes too, so a header with CRLF line ends reads like one with plain newlines.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// Blank lines are kept as empty views, but a final newline adds none: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(Trimmed(text.substr(0, end)));
        // Without this stop, end + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsIdentifier(std::string_view name) {
    if (name.empty() || IsDigit(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
}

// The lines of `platform`'s section after line `from`, up to its "#endif"; false when the
// section is missing or open.
bool SectionLines(const std::vector<std::string_view>& lines, std::size_t from,
                  std::string_view platform, std::vector<std::string_view>& section) {
    const std::string opening = "#if " + std::string(platform);
    std::size_t i = from;
    // Stopping at "};" keeps a platform absent from the enumeration from being found in the name
    // table further down.
    while (i < lines.size() && lines[i] != opening && lines[i] != "};")
        ++i;
    if (i >= lines.size() || lines[i] != opening)
        return false;
    for (++i; i < lines.size() && lines[i] != "#endif"; ++i)
        section.push_back(lines[i]);
    // An empty section, "#if" directly followed by "#endif", counts as found with no lines;
    // running out of lines means it was never closed.
    return i < lines.size();
}

struct MemberLine {
    std::string name;
    std::optional<std::int64_t> value;
};

// "News = -3," loses its comma, splits at " = " into "News" and "-3", and gives News with the
// value -3. "News," has no value, which stays distinct from a stated 0.
std::optional<MemberLine> Member(std::string_view line) {
    if (line.size() < 2 || line.back() != ',')
        return std::nullopt;
    line.remove_suffix(1);
    MemberLine member;
    if (const std::size_t equals = line.find(" = "); equals != std::string_view::npos) {
        std::string_view value = line.substr(equals + 3);
        const bool negative = !value.empty() && value.front() == '-';
        if (negative)
            value.remove_prefix(1);
        // Numbers of at most 12 digits fit in 64 bits, so stoll cannot overflow and throw.
        if (value.empty() || value.size() > 12 || !std::all_of(value.begin(), value.end(), IsDigit))
            return std::nullopt;
        const std::int64_t number = std::stoll(std::string(value));
        member.value = negative ? -number : number;
        line = line.substr(0, equals);
    }
    if (!IsIdentifier(line))
        return std::nullopt;
    member.name = std::string(line);
    return member;
}

std::optional<std::string> NameLiteral(std::string_view line) {
    // The length check matters: in the two characters ", one quote would pass as both the opening
    // and the closing one. The shortest literal accepted, "", with its comma, is the empty name.
    if (line.size() < 3 || line.front() != '"' || line.substr(line.size() - 2) != "\",")
        return std::nullopt;
    line = line.substr(1, line.size() - 3);
    std::string name;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"')
            return std::nullopt;
        if (c == '\\') {
            // A backslash needs its partner inside the literal; as the last character it would
            // have escaped the closing quote.
            if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
                return std::nullopt;
            // Taking the escaped character here steps past the check for bare quotes, so A\"B
            // becomes A"B.
            c = line[++i];
        }
        name += c;
    }
    return name;
}

// Only the start of a line has to match; lines.size() means that none did.
std::size_t FindLine(const std::vector<std::string_view>& lines, std::string_view start) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].substr(0, start.size()) == start)
            return i;
    }
    return lines.size();
}

}  // namespace

// The bytes A 0 B 1 C give {A, B} and {C}. Each separator stores a name even when it is empty, so
// a leading 1 puts one empty name in the iOS list. A second 1 only separates, since the list stays
// the Android one.
std::array<std::vector<std::string>, 2> AdCategoryLists(std::span<const std::uint8_t> input) {
    std::array<std::vector<std::string>, 2> lists;  // iOS, Android
    std::size_t list = 0;
    std::string name;
    bool open = false;
    for (const std::uint8_t byte : input) {
        if (byte == 0 || byte == 1) {
            lists[list].push_back(name);
            name.clear();
            open = false;
            if (byte == 1)
                list = 1;
        } else {
            name += static_cast<char>(byte);
            open = true;
        }
    }
    // The last name needs no separator after it, and an input that ends in a separator gets no
    // extra empty name.
    if (open)
        lists[list].push_back(name);
    return lists;
}

// ParseSection does not ask this: its member lines need only be identifiers, so a keyword passes
// there.
bool IsUsableMemberName(std::string_view name) {
    return IsIdentifier(name) &&
           std::find(std::begin(kTaken), std::end(kTaken), name) == std::end(kTaken);
}

std::optional<GeneratedSection> ParseSection(std::string_view header, std::string_view platform,
                                             std::string& problem) {
    const std::vector<std::string_view> lines = Lines(header);
    const std::size_t enumeration = FindLine(lines, "enum AdCategory");
    const std::size_t table = FindLine(lines, "inline constexpr const char* MemberNames[]");
    if (enumeration == lines.size() || table == lines.size() || table < enumeration) {
        problem = "no enumeration followed by a name table";
        return std::nullopt;
    }
    GeneratedSection section;
    std::vector<std::string_view> memberLines;
    std::vector<std::string_view> nameLines;
    if (!SectionLines(lines, enumeration + 1, platform, memberLines) ||
        !SectionLines(lines, table + 1, platform, nameLines)) {
        problem = "no closed section for " + std::string(platform);
        return std::nullopt;
    }
    for (const std::string_view line : memberLines) {
        std::optional<MemberLine> member = Member(line);
        if (!member) {
            problem = "not a member line: " + std::string(line);
            return std::nullopt;
        }
        section.members.push_back(std::move(member->name));
        section.values.push_back(member->value);
    }
    for (const std::string_view line : nameLines) {
        // A missing name keeps its place in table but not in names: A, nullptr, B gives three
        // table entries and two names, so the indexes of the two differ.
        if (line == "nullptr,") {
            section.table.emplace_back();
            continue;
        }
        std::optional<std::string> name = NameLiteral(line);
        if (!name) {
            problem = "not a name line: " + std::string(line);
            return std::nullopt;
        }
        section.table.emplace_back(*name);
        section.names.push_back(std::move(*name));
    }
    return section;
}

}  // namespace Vantrel::Fuzz
