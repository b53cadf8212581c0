#pragma once
/// @class Vantrel::Engine::AudioSource
/// AudioSource: a component that plays a clip (once or looping) and any number of
/// overlapping one-shots, all at its volume and silenced by its mute. The runtime's mixer
/// advances it with real time; only a source that is active and enabled is heard and moves
/// on, one that is not keeps its place.

#include <cstddef>
#include <memory>
#include <vector>

#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioVoice.h"
#include "vantrel/engine/scene/Behaviour.h"

namespace Vantrel::Engine {

class AudioMixer;

class AudioSource final : public Behaviour {
public:
    /// The clip the source plays, or nullptr.
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    /// A different clip stops what the source was playing of the old one.
    void SetClip(std::shared_ptr<const AudioClip> value);

    /// Whether the clip starts again at its end.
    bool Loop() const { return loop; }
    /// Sets whether the clip loops.
    void SetLoop(bool value) { loop = value; }

    /// 0 to 1; values outside are clamped, NaN counts as 0.
    float Volume() const { return volume; }
    /// Sets the volume.
    void SetVolume(float value);

    /// Whether the source is silenced (it keeps playing).
    bool Mute() const { return mute; }
    /// Silences or unsilences the source.
    void SetMute(bool value) { mute = value; }

    /// Plays the clip, if there is one, when the source's first frame starts. On by default.
    bool PlayOnStart() const { return playOnStart; }
    /// Sets whether the clip plays when the source's first frame starts.
    void SetPlayOnStart(bool value) { playOnStart = value; }

    /// Plays the clip from its beginning (again, if it was playing) and lifts a pause.
    /// Without a clip nothing plays.
    void Play();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    /// Continues after Pause.
    void UnPause();
    /// Ends the clip (its position goes back to the start) and every one-shot.
    void Stop();

    /// The clip is playing: started, not ended, not paused.
    bool IsPlaying() const { return playing && !paused; }
    /// Whether Pause holds the source.
    bool IsPaused() const { return paused; }
    /// Playback position of the clip in seconds.
    double Time() const;

    /// Plays `oneShot` once over whatever else the source plays, at the source's volume times
    /// volumeScale (clamped to 0 to 1). Throws std::invalid_argument for a null clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// How many one-shots are still playing.
    std::size_t PlayingOneShots() const { return oneShots.size(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Never: there is no Update; the mixer plays it (and keeps the runtime stepping while it
    /// sounds).
    FrameWake NextWake() override { return FrameWake::Never(); }

private:
    friend class AudioMixer;
    friend class DeviceMix;
    // The mixer's side: add (or, without samples, just advance) `frames` frames.
    void mix(float* out, std::size_t frames, int mixRate, bool audible);
    void skip(std::size_t frames, int mixRate, bool audible);
    float gainFor(float scale, bool audible) const;

    AudioMixer* mixer = nullptr;
    std::shared_ptr<const AudioClip> clip;
    AudioVoice main;
    std::vector<AudioVoice> oneShots;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnStart = true;
    bool playing = false;
    bool paused = false;
};

}  // namespace Vantrel::Engine
