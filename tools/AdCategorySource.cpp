#include "tools/AdCategorySource.h"

#include "core/AdCategoryText.h"

namespace Vantrel {
namespace {

// A member name as the text of a string literal.
std::string quoted(std::string_view name) {
    std::string text = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + "\"";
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
    // The two platform sections, with one entry per non-empty name.
    template <class Entry>
    void Sections(const std::vector<std::string>& ios, const std::vector<std::string>& android,
                  Entry entry) {
        Line("#if VANTREL_PLATFORM_IOS");
        members(ios, entry);
        Line("#endif");
        Line("#if VANTREL_PLATFORM_ANDROID");
        members(android, entry);
        Line("#endif");
    }
    std::string text;

private:
    template <class Entry>
    void members(const std::vector<std::string>& names, Entry entry) {
        for (const std::string& name : names) {
            const std::string_view trimmed = AdCategoryText::Trim(name);
            // A number already stands for its placement: it needs no member, and as a member
            // line it would not compile.
            if (!trimmed.empty() && !AdCategoryText::IsDecimal(trimmed))
                Member(entry(trimmed));
        }
    }
};

}  // namespace

std::string AdCategorySource(const std::vector<std::string>& iosCategories,
                             const std::vector<std::string>& androidCategories) {
    SourceText out;
    out.Line("namespace Vantrel {");
    out.Line("    enum AdCategory : int {");
    out.Sections(iosCategories, androidCategories,
                 [](std::string_view name) { return std::string(name); });
    out.Line("    };");
    out.Line("}");
    // The member names, in the same sections and order. The closing null entry keeps the
    // array well-formed when the compiled section has no members.
    out.Line("namespace Vantrel::GeneratedAdCategory {");
    out.Line("    inline constexpr const char* MemberNames[] = {");
    out.Sections(iosCategories, androidCategories, quoted);
    out.Line("        nullptr,");
    out.Line("    };");
    out.Line("}");
    return out.text;
}

}  // namespace Vantrel
