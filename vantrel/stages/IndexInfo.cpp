/*
 * Turns an address into labelled text; the stream operator reuses ToString, so both give the same
 * form.
 */
#include "vantrel/stages/IndexInfo.h"

#include <fmt/format.h>

namespace Vantrel {

std::string IndexInfo::ToString() const {
    return fmt::format("World: {}, Level: {}, Stage: {}", _world, _level, _stage);
}

std::ostream& operator<<(std::ostream& out, const IndexInfo& indexInfo) {
    return out << indexInfo.ToString();
}

}  // namespace Vantrel
