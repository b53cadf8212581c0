// The Java bridge's text conversion (no JVM needed: the conversion is plain code). The input
// is read both as UTF-8 and as UTF-16 code units. Well-formed text survives the round trip
// unchanged; broken UTF-8 and unpaired surrogates become U+FFFD, never anything else, and
// what comes out is always well-formed.

#include <optional>
#include <string>

#include "vantrel/engine/java/internal/JavaString.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Vantrel::Fuzz {
namespace {

constexpr std::string_view kTarget = "utf8_utf16";

// An independent decoder: the code points of well-formed UTF-8 (shortest forms, no
// surrogates, nothing above U+10FFFF), or nothing.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (b0 < 0x80) {
            length = 1, cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2, cp = b0 & 0x1F, least = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3, cp = b0 & 0x0F, least = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4, cp = b0 & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            cp = cp << 6 | (b & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        out += cp;
        i += length;
    }
    return out;
}

// The code points of UTF-16 with each unpaired surrogate as U+FFFD.
std::u32string DecodeUtf16(std::u16string_view units) {
    std::u32string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            out += 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += U'\uFFFD';
        } else {
            out += u;
        }
    }
    return out;
}

bool HasLoneSurrogate(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Utf8Utf16(Input input) {
    using Engine::Java::Utf16ToUtf8;
    using Engine::Java::Utf8ToUtf16;

    // As UTF-8.
    const std::string_view utf8 = AsText(input);
    const std::u16string units = Utf8ToUtf16(utf8);
    VANTREL_FUZZ_CHECK(kTarget, !HasLoneSurrogate(units),
                       "UTF-8 became UTF-16 with a lone surrogate");
    const std::u32string points = DecodeUtf16(units);
    if (const std::optional<std::u32string> decoded = DecodeUtf8(utf8)) {
        VANTREL_FUZZ_CHECK(kTarget, points == *decoded, "well-formed UTF-8 changed its characters");
        VANTREL_FUZZ_CHECK(kTarget, Utf16ToUtf8(units) == utf8,
                           "well-formed UTF-8 did not survive the round trip");
    } else {
        VANTREL_FUZZ_CHECK(kTarget, points.find(U'\uFFFD') != std::u32string::npos,
                           "broken UTF-8 was taken without a replacement character");
        VANTREL_FUZZ_CHECK(kTarget, points.size() <= utf8.size(),
                           "broken UTF-8 grew more characters than it has bytes");
    }
    // The result is well-formed UTF-8 whatever came in: it converts back without loss.
    const std::string again = Utf16ToUtf8(units);
    VANTREL_FUZZ_CHECK(kTarget, DecodeUtf8(again).has_value(), "the round trip made broken UTF-8");
    VANTREL_FUZZ_CHECK(kTarget, Utf8ToUtf16(again) == units,
                       "a second round trip changed the text");

    // As UTF-16 code units.
    std::u16string raw(input.size() / 2, u'\0');
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char16_t>(input[2 * i] | input[2 * i + 1] << 8);
    const std::string fromUnits = Utf16ToUtf8(raw);
    const std::optional<std::u32string> fromUnitsPoints = DecodeUtf8(fromUnits);
    VANTREL_FUZZ_CHECK(kTarget, fromUnitsPoints.has_value(), "UTF-16 became broken UTF-8");
    VANTREL_FUZZ_CHECK(kTarget, *fromUnitsPoints == DecodeUtf16(raw),
                       "UTF-16 changed characters other than lone surrogates");
    const std::u16string back = Utf8ToUtf16(fromUnits);
    VANTREL_FUZZ_CHECK(kTarget, !HasLoneSurrogate(back), "UTF-16 came back with a lone surrogate");
    VANTREL_FUZZ_CHECK(kTarget, back == raw || HasLoneSurrogate(raw),
                       "well-formed UTF-16 did not survive the round trip");
}

}  // namespace Vantrel::Fuzz
