// The remote variables' number reader: the first byte picks a locale's separators, the rest is
// the text a remote value carries. A text read as a number of one type reads the same in the
// wider types, the general form of every value read reads back as the same value, and a
// plain invariant number ("1.5") reads as the same value under every locale.

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/fuzz/FuzzTargets.h"
#include "vantrel/remoteconfig/NumberText.h"

namespace Vantrel::Fuzz {
namespace {

constexpr std::string_view kTarget = "remote_number";

NumberFormat Format(std::uint8_t choice) {
    // invariant; German; French (narrow no-break space); Swiss; no grouping; minus sign U+2212
    const NumberFormat formats[] = {
        {".", ",", "-"}, {",", ".", "-"}, {",", "\xE2\x80\xAF", "-"},
        {".", "'", "-"}, {".", "", "-"},  {",", "\xC2\xA0", "\xE2\x88\x92"},
    };
    return formats[choice % std::size(formats)];
}

template <class T>
bool Same(T a, T b) {
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof a) == 0 || (a == 0 && b == 0);
    else
        return a == b;
}

template <class T, class Parse>
void CheckGeneralForm(T value, const NumberFormat& format, Parse parse, const char* type) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return;
    }
    const std::string text = FormatGeneral(value, format);
    const auto again = parse(text, format);
    VANTREL_FUZZ_CHECK(kTarget, again.has_value() && Same(*again, value),
                       std::string("the general form \"") + text + "\" of a " + type +
                           " does not read back as the same value");
}

}  // namespace

void RemoteNumber(Input input) {
    if (input.empty())
        return;
    const NumberFormat format = Format(input[0]);
    const std::string_view text = AsText(input.subspan(1));

    const auto i32 = ParseInt32(text, format);
    const auto i64 = ParseInt64(text, format);
    const auto f = ParseFloat(text, format);
    const auto d = ParseDouble(text, format);

    if (i32) {
        VANTREL_FUZZ_CHECK(kTarget, i64 && *i64 == *i32,
                           "an int32 text is no int64 of the same value");
        CheckGeneralForm(*i32, format, ParseInt32, "int32");
    }
    if (i64) {
        // An integer text is a floating-point text of the same value, correctly rounded.
        VANTREL_FUZZ_CHECK(
            kTarget, d && *d == static_cast<double>(*i64),
            "an integer text reads as another double: \"" + std::string(text) + "\"");
        VANTREL_FUZZ_CHECK(kTarget, f && *f == static_cast<float>(*i64),
                           "an integer text reads as another float: \"" + std::string(text) + "\"");
        CheckGeneralForm(*i64, format, ParseInt64, "int64");
    }
    // A text in the plain invariant form reads as its invariant value under every locale.
    if (text.find_first_not_of("0123456789.eE+- \t\n\v\f\r") == std::string_view::npos) {
        if (const auto invariant = ParseDouble(text, NumberFormat::Invariant())) {
            VANTREL_FUZZ_CHECK(kTarget, d && Same(*d, *invariant),
                               "the invariant number \"" + std::string(text) +
                                   "\" reads as another value under a locale");
        }
    }
    if (f)
        CheckGeneralForm(*f, format, ParseFloat, "float");
    if (d)
        CheckGeneralForm(*d, format, ParseDouble, "double");
}

}  // namespace Vantrel::Fuzz
