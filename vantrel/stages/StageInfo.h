#pragma once
/// @class Vantrel::StageInfo
/// StageInfo: the catalogue's record of one playable stage.

#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/stages/IndexInfo.h"

namespace Vantrel {

class StageInfo {
public:
    StageInfo() = default;

    /// The stage's address.
    const IndexInfo& Index() const { return _index; }
    /// Sets the stage's address.
    void SetIndex(const IndexInfo& value) { _index = value; }

private:
    IndexInfo _index;

public:
    VANTREL_RECORD(StageInfo, _index);
};

}  // namespace Vantrel
