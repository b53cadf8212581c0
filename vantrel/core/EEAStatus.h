#pragma once
/// @enum Vantrel::EEAStatus
/// EEAStatus: whether the user is in the European Economic Area, as a consent module tells.

#include <cstdint>
#include <ostream>
#include <string>

namespace Vantrel {

enum class EEAStatus : std::int32_t {
    None = 0,        ///< not determined yet, or no consent module
    InEEA = 1,       ///< the user is in the European Economic Area
    OutsideEEA = 2,  ///< the user is outside it
    Unknown = 3,     ///< the SDK reported neither of the above
};

/// "None", "InEEA", "OutsideEEA", "Unknown", or the number for any other value.
std::string ToString(EEAStatus status);
inline std::ostream& operator<<(std::ostream& out, EEAStatus status) {
    return out << ToString(status);
}

}  // namespace Vantrel
