#pragma once
// EEAStatus: whether the user is in the European Economic Area, as the mediation SDK reports
// it at the end of its initialisation.

#include <cstdint>

namespace Vantrel {

enum class EEAStatus : std::int32_t { None = 0, InEEA = 1, OutsideEEA = 2, Unknown = 3 };

}  // namespace Vantrel
