/*
 * Gives the region status its text form, which the header's stream operator prints.
 */
#include "vantrel/core/EEAStatus.h"

namespace Vantrel {

std::string ToString(EEAStatus status) {
    switch (status) {
        case EEAStatus::None:
            return "None";
        case EEAStatus::InEEA:
            return "InEEA";
        case EEAStatus::OutsideEEA:
            return "OutsideEEA";
        case EEAStatus::Unknown:
            return "Unknown";
    }
    // With no default label above, compilers can warn about an unhandled member; a cast 9 gives
    // "9".
    return std::to_string(static_cast<std::int32_t>(status));
}

}  // namespace Vantrel
