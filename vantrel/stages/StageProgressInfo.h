#pragma once
/// @class Vantrel::StageProgressInfo
/// StageProgressInfo: the record that one stage has been cleared.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/stages/IndexInfo.h"

namespace Vantrel {

class StageProgressInfo {
public:
    /// The record a reader fills in; it addresses the first stage until then.
    StageProgressInfo() = default;
    /// The record of the stage at `indexInfo`.
    explicit StageProgressInfo(const IndexInfo& indexInfo) : _indexInfo(indexInfo) {}

    /// The cleared stage's address.
    const IndexInfo& Index() const { return _indexInfo; }

    /// Whether both record the same stage.
    bool Equals(const StageProgressInfo& other) const { return *this == other; }
    /// The address's hash code.
    std::int32_t GetHashCode() const { return _indexInfo.GetHashCode(); }
    /// "Index: World: 0, Level: 0, Stage: 3".
    std::string ToString() const;
    /// Orders records by address: negative, 0 or positive.
    int CompareTo(const StageProgressInfo& other) const {
        return _indexInfo.CompareTo(other._indexInfo);
    }

    /// Equality only: progress records are ordered through CompareTo, not operators.
    friend bool operator==(const StageProgressInfo&, const StageProgressInfo&) = default;

private:
    IndexInfo _indexInfo;

public:
    VANTREL_RECORD(StageProgressInfo, _indexInfo);
};

std::ostream& operator<<(std::ostream& out, const StageProgressInfo& progressInfo);

}  // namespace Vantrel

/// Hashes a record by its GetHashCode.
template <>
struct std::hash<Vantrel::StageProgressInfo> {
    /// The record's GetHashCode, widened.
    std::size_t operator()(const Vantrel::StageProgressInfo& progressInfo) const noexcept {
        return static_cast<std::uint32_t>(progressInfo.GetHashCode());
    }
};
