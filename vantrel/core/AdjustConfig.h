#pragma once
/// @struct Vantrel::AdjustConfig
/// AdjustConfig: the attribution service's settings per platform.

#include "vantrel/core/AdjustConfigPlatform.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct AdjustConfig {
    AdjustConfigPlatform IOS;      ///< the iOS section (kept for the shared configuration file)
    AdjustConfigPlatform Android;  ///< the Android section

    /// The section of the running platform: this app runs on Android.
    const AdjustConfigPlatform& Current() const { return Android; }
    AdjustConfigPlatform& Current() { return Android; }  ///< as above, writable

    VANTREL_RECORD(AdjustConfig, IOS, Android);
};

}  // namespace Vantrel
