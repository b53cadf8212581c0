#include "vantrel/engine/java/internal/JavaString.h"

#include <cstdint>
#include <iterator>

#include <utf8.h>

#include "vantrel/engine/java/detail/JavaTypes.h"

namespace Vantrel::Engine::Java {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// How many bytes at the start of `rest` (which does not start with a well-formed character)
// one U+FFFD stands for: a lead byte with the continuation bytes it can take, up to the
// first byte that cannot continue it. A byte that cannot lead stands alone, so an overlong
// two-byte form (C0 AF) gives two replacements and a truncated three-byte form one.
std::size_t badPrefixLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest.front());
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    std::size_t used = 1;
    while (used < length && used < rest.size() &&
           (static_cast<unsigned char>(rest[used]) & 0xC0) == 0x80)
        ++used;
    return used;
}

// The end of the run from `from` that holds no unpaired surrogate.
std::u16string_view::const_iterator pairedRunEnd(std::u16string_view::const_iterator from,
                                                 std::u16string_view::const_iterator end) {
    while (from != end) {
        if (isHighSurrogate(*from) && from + 1 != end && isLowSurrogate(from[1])) {
            from += 2;
        } else if (isHighSurrogate(*from) || isLowSurrogate(*from)) {
            break;
        } else {
            ++from;
        }
    }
    return from;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    auto it = utf8.begin();
    while (it != utf8.end()) {
        // The well-formed run converts as it stands; what breaks it becomes one U+FFFD for
        // its bad prefix, and conversion carries on after it.
        const auto bad = utf8::find_invalid(it, utf8.end());
        utf8::unchecked::utf8to16(it, bad, std::back_inserter(out));
        if (bad == utf8.end())
            break;
        out.push_back(static_cast<char16_t>(kReplacement));
        it = bad + static_cast<std::ptrdiff_t>(
                       badPrefixLength(utf8.substr(static_cast<std::size_t>(bad - utf8.begin()))));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    auto it = utf16.begin();
    while (it != utf16.end()) {
        const auto runEnd = pairedRunEnd(it, utf16.end());
        utf8::unchecked::utf16to8(it, runEnd, std::back_inserter(out));
        if (runEnd == utf16.end())
            break;
        // An unpaired surrogate.
        utf8::unchecked::append(kReplacement, std::back_inserter(out));
        it = runEnd + 1;
    }
    return out;
}

namespace detail {

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
    jstring text;
    bool ascii = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii && utf8.size() < 256) {
        // Plain ASCII is the same in every encoding; skip the conversion.
        char16_t units[256];
        for (std::size_t i = 0; i < utf8.size(); ++i)
            units[i] = static_cast<char16_t>(utf8[i]);
        text =
            env->NewString(reinterpret_cast<const jchar*>(units), static_cast<jsize>(utf8.size()));
    } else {
        const std::u16string units = Utf8ToUtf16(utf8);
        text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                              static_cast<jsize>(units.size()));
    }
    CheckJava(env);
    return text;
}

std::string ReadJavaString(JNIEnv* env, jstring text) {
    if (text == nullptr)
        return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    CheckJava(env);
    return Utf16ToUtf8(units);
}

}  // namespace detail
}  // namespace Vantrel::Engine::Java
