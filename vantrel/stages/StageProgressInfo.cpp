/*
 * Gives a progress record its text form, which the stream operator reuses, so both read the same.
 */
#include "vantrel/stages/StageProgressInfo.h"

#include <fmt/format.h>

namespace Vantrel {

std::string StageProgressInfo::ToString() const {
    return fmt::format("Index: {0}", _indexInfo.ToString());
}

std::ostream& operator<<(std::ostream& out, const StageProgressInfo& progressInfo) {
    return out << progressInfo.ToString();
}

}  // namespace Vantrel
