#pragma once
/// @struct Vantrel::AdjustConfigPlatform
/// AdjustConfigPlatform: the attribution service's settings for one platform.

#include <string>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct AdjustConfigPlatform {
    /// The app's token at the attribution service.
    std::string AppToken;

    VANTREL_RECORD(AdjustConfigPlatform, AppToken);
};

}  // namespace Vantrel
