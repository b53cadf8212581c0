#pragma once
// StageInfo: the catalogue's record of one playable stage.

#include "stages/IndexInfo.h"

namespace Vantrel {

class StageInfo {
public:
    StageInfo() = default;

    const IndexInfo& Index() const { return _index; }
    void SetIndex(const IndexInfo& value) { _index = value; }

private:
    IndexInfo _index;
};

}  // namespace Vantrel
