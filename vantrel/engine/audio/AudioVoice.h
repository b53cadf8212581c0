#pragma once
/// @struct Vantrel::Engine::AudioVoice
/// AudioVoice: one clip being played by a source, and the resampling mix of it into the
/// mixer's stereo buffer. A source has one voice for its clip and one per overlapping
/// one-shot.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vantrel/engine/audio/AudioClip.h"

namespace Vantrel::Engine {

struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;  ///< the clip played
    double position = 0;                    ///< in frames of the clip, fractional between frames
    float volumeScale = 1;   ///< a one-shot's own scale on top of the source's volume
    float appliedGain = -1;  ///< the gain reached at the end of the last mix; < 0: none yet
    /// Tells this voice from every other of the process (a restarted clip is a new voice);
    /// a device output follows voices by it.
    std::uint64_t id = NextId();

    /// A fresh voice id.
    static std::uint64_t NextId();

    /// Adds `frames` frames of this voice, resampled linearly to the mixer's rate
    /// (`step` clip frames per output frame), to interleaved stereo `out`. The gain moves in
    /// a straight line from the last mix's to `gain` across the block, so that volume
    /// changes between frames do not click. Returns false once the clip has ended (never
    /// while looping).
    bool Mix(float* out, std::size_t frames, double step, float gain, bool loop);

    /// Advances as Mix would, without producing sound.
    bool Skip(std::size_t frames, double step, float gain, bool loop);
};

}  // namespace Vantrel::Engine
