/*
 * Turns a consent status into text; a value without a name, such as 7, falls past the switch and
 * becomes "7".
 */
#include "vantrel/core/PrivacyStatus.h"

namespace Vantrel {

std::string ToString(PrivacyStatus status) {
    switch (status) {
        case PrivacyStatus::None:
            return "None";
        case PrivacyStatus::Allowed:
            return "Allowed";
        case PrivacyStatus::Rejected:
            return "Rejected";
    }
    return std::to_string(static_cast<std::int32_t>(status));
}

}  // namespace Vantrel
