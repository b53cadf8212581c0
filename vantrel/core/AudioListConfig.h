#pragma once
/// @struct Vantrel::AudioListConfig
/// AudioListConfig: a list of audio clips, each a file path relative to the asset root.

#include <string>
#include <vector>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct AudioListConfig {
    std::vector<std::string> AudioList;  ///< clip resource names, in index order

    VANTREL_RECORD(AudioListConfig, AudioList);
};

}  // namespace Vantrel
