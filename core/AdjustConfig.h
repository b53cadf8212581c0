#pragma once
// AdjustConfig: the attribution service's settings per platform.

#include "core/AdjustConfigPlatform.h"
#include "engine/JsonRecord.h"

namespace Vantrel {

struct AdjustConfig {
    AdjustConfigPlatform IOS;
    AdjustConfigPlatform Android;

    // The section of the running platform: this app runs on Android.
    const AdjustConfigPlatform& Current() const { return Android; }
    AdjustConfigPlatform& Current() { return Android; }

    VANTREL_RECORD(AdjustConfig, IOS, Android);
};

}  // namespace Vantrel
