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
    explicit StageProgressInfo(const IndexInfo& indexInfo) : _indexInfo(indexInfo) {}

    const IndexInfo& Index() const { return _indexInfo; }

    bool Equals(const StageProgressInfo& other) const { return *this == other; }
    std::int32_t GetHashCode() const { return _indexInfo.GetHashCode(); }
    /// "Index: World: 0, Level: 0, Stage: 3".
    std::string ToString() const;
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

template <>
struct std::hash<Vantrel::StageProgressInfo> {
    std::size_t operator()(const Vantrel::StageProgressInfo& progressInfo) const noexcept {
        return static_cast<std::uint32_t>(progressInfo.GetHashCode());
    }
};
