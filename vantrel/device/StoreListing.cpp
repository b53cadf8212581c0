/*
 * Builds a store page address by appending an app id to a fixed prefix, encoded byte by byte so
 * that it stays a single query value.
 */
#include "vantrel/device/StoreListing.h"

namespace Vantrel {

std::string StoreListing::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, because a negative char would give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High half first: a space, 0x20, becomes "%20".
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string StoreListing::AddressOf(std::string_view appId) {
    return std::string(Prefix) + PercentEncode(appId);
}

}  // namespace Vantrel
