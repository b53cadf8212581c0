#include "vantrel/remoteconfig/DeviceNumberFormat.h"

#include <clocale>
#include <mutex>
#include <string>

#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {
namespace {

// One UTF-16 code unit of the basic plane as UTF-8.
std::string utf8(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

}  // namespace

NumberFormat JavaLocaleNumberFormat() {
    using Engine::Java::JavaObject;
    const auto locale = JavaObject::CallStatic<JavaObject>("java.util.Locale", "getDefault");
    const auto symbols =
        JavaObject::CallStatic<JavaObject>("java.text.DecimalFormatSymbols", "getInstance", locale);
    NumberFormat format;
    format.decimalSeparator = utf8(symbols.Call<char16_t>("getDecimalSeparator"));
    format.groupSeparator = utf8(symbols.Call<char16_t>("getGroupingSeparator"));
    format.negativeSign = utf8(symbols.Call<char16_t>("getMinusSign"));
    return format;
}

NumberFormat ProcessLocaleNumberFormat() {
    // localeconv's answer is shared static data that setlocale rewrites; copy it out under
    // a lock of our own so that two readers here never interleave.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::lconv* conv = std::localeconv();
    NumberFormat format;
    format.decimalSeparator =
        conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point : ".";
    format.groupSeparator = conv && conv->thousands_sep ? conv->thousands_sep : "";
    return format;
}

NumberFormat DeviceNumberFormat() {
    if (Engine::Java::HasCurrentActivity()) {
        try {
            return JavaLocaleNumberFormat();
        } catch (const Engine::Java::JavaException&) {
            // A VM that cannot answer leaves the process's own locale.
        }
    }
    return ProcessLocaleNumberFormat();
}

}  // namespace Vantrel
