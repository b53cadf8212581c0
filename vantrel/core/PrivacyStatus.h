#pragma once
/// @enum Vantrel::PrivacyStatus
/// PrivacyStatus: the user's answer to the consent dialog, also the value saved for later
/// launches. A saved value may be any int; only these three have names.

#include <cstdint>
#include <ostream>
#include <string>

namespace Vantrel {

enum class PrivacyStatus : std::int32_t {
    None = 0,      ///< no answer
    Allowed = 1,   ///< the user consented
    Rejected = 2,  ///< the user refused
};

/// "None", "Allowed", "Rejected", or the number for any other value.
std::string ToString(PrivacyStatus status);
inline std::ostream& operator<<(std::ostream& out, PrivacyStatus status) {
    return out << ToString(status);
}

}  // namespace Vantrel
