#pragma once
/// @class Vantrel::AudioConfig
/// AudioConfig: the music tracks and sound effects of the app, the data asset "AudioConfig",
/// loaded on first use and kept while the engine keeps it.

#include "vantrel/core/AudioListConfig.h"
#include "vantrel/engine/storage/DataAssets.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

class AudioConfig {
public:
    /// The loaded asset (as AppConfig::Instance).
    static AudioConfig* Instance();

    /// The audio manager adds the audio listener to its own scene object.
    bool CreateAudioListener = true;
    /// Audio::BGM values index this list.
    AudioListConfig BGM;
    /// Audio::SE values index this list.
    AudioListConfig SE;

    VANTREL_RECORD(AudioConfig, CreateAudioListener, BGM, SE);

private:
    static Engine::AssetSlot<AudioConfig>& _instance();
};

}  // namespace Vantrel
