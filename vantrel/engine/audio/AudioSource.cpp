/*
 * Plays one main clip and any number of overlapping one-shots through the mixer. Awake registers
 * the source, and from then on the mixer drives it by calling mix or skip for each run of frames.
 * Each sound is a voice with its own clip and position, and a voice that reports its end is
 * dropped. Pause, mute and volume belong to the source and affect all its voices.
 */
#include "vantrel/engine/audio/AudioSource.h"

#include <stdexcept>

#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {
namespace {

float clampUnit(float value) {
    if (!(value > 0))  // NaN too
        return 0;
    return value > 1 ? 1 : value;
}

}  // namespace

void AudioSource::Awake() {
    mixer = &GetSceneObject().GetRuntime().Audio();
    mixer->addSource(this);
}

void AudioSource::Start() {
    // A source already started by an earlier Play call is not restarted.
    if (playOnStart && clip && !playing)
        Play();
}

void AudioSource::OnDestroy() {
    if (mixer)
        mixer->removeSource(this);
    mixer = nullptr;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    // Setting the same clip again leaves playback undisturbed.
    if (value == clip)
        return;
    clip = std::move(value);
    playing = false;
    main = {};
    // The pause is shared with the one-shots, so it is lifted only if none are waiting.
    if (oneShots.empty())
        paused = false;
}

void AudioSource::SetVolume(float value) {
    volume = clampUnit(value);
}

void AudioSource::Play() {
    if (!clip)
        return;
    main = {};
    // The voice holds its own reference to the clip, and the fresh voice starts from the
    // beginning.
    main.clip = clip;
    playing = true;
    paused = false;
}

void AudioSource::Pause() {
    // With nothing to hold, the flag stays off, so a later one-shot is not stuck behind it.
    if (playing || !oneShots.empty())
        paused = true;
}

void AudioSource::UnPause() {
    paused = false;
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    main = {};
    oneShots.clear();
}

double AudioSource::Time() const {
    // The position counts clip frames, so 22050 in a 44100 Hz clip is 0.5 seconds.
    return main.clip ? main.position / main.clip->SampleRate() : 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot)
        throw std::invalid_argument("AudioSource.PlayOneShot: the clip is null");
    AudioVoice voice;
    voice.clip = std::move(oneShot);
    voice.volumeScale = clampUnit(volumeScale);
    oneShots.push_back(std::move(voice));
}

float AudioSource::gainFor(float scale, bool audible) const {
    // Mute and a missing listener only zero the gain; the voices keep moving.
    return audible && !mute ? volume * scale : 0.0f;
}

void AudioSource::mix(float* out, std::size_t frames, int mixRate, bool audible) {
    if (paused || !IsActiveAndEnabled())
        return;
    // A voice that is silent and stays silent only needs to move on.
    auto run = [&](AudioVoice& voice, bool loops) {
        // Clip frames per output frame: a 24000 Hz clip in a 48000 Hz mix steps by 0.5.
        const double step = static_cast<double>(voice.clip->SampleRate()) / mixRate;
        const float gain = gainFor(voice.volumeScale, audible);
        // Both gains must be 0: a voice just muted still has its old applied gain and goes through
        // Mix.
        if (gain == 0 && voice.appliedGain == 0)
            return voice.Skip(frames, step, gain, loops);
        return voice.Mix(out, frames, step, gain, loops);
    };
    if (playing && !run(main, loop)) {
        playing = false;
        main = {};
    }
    std::erase_if(oneShots, [&](AudioVoice& voice) { return !run(voice, false); });
}

// Uses the same step and ending rules as mix, so sounds progress alike without samples.
void AudioSource::skip(std::size_t frames, int mixRate, bool audible) {
    if (paused || !IsActiveAndEnabled())
        return;
    auto run = [&](AudioVoice& voice, bool loops) {
        const double step = static_cast<double>(voice.clip->SampleRate()) / mixRate;
        return voice.Skip(frames, step, gainFor(voice.volumeScale, audible), loops);
    };
    if (playing && !run(main, loop)) {
        playing = false;
        main = {};
    }
    std::erase_if(oneShots, [&](AudioVoice& voice) { return !run(voice, false); });
}

}  // namespace Vantrel::Engine
