#pragma once
/// @class Vantrel::AudioManager
/// AudioManager: the game's music (one looping track at a time, with optional fades) and its
/// sound effects (overlapping one-shots), with volume and mute per channel. Tracks and
/// effects are indices into the clip lists of AudioConfig. Made by Initialize() when the game
/// first needs it; main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vantrel/core/Audio.h"
#include "vantrel/core/ManagerBase.h"
#include "vantrel/engine/Routine.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/Object.h"

namespace Vantrel {

class AudioManager final : public SimpleManagerBase<AudioManager> {
public:
    /// The fade length, in seconds, when the caller gives none.
    static constexpr float DefaultFadeTime = 1.0f;

    /// The channels. Any value other than SE means the music channel.
    enum class Type : std::int32_t { BGM = 0, SE = 1 };

    /// Hosts the fade routines (their waits tell the runtime when they are due); does nothing
    /// else.
    class AudioBehaviour final : public Engine::Behaviour {
    public:
        /// Never: the fades' waits wake the runtime themselves.
        Engine::FrameWake NextWake() override { return Engine::FrameWake::Never(); }
    };

    void OnInitialize() override;

    /// The channel's volume, 0 to 1.
    float GetVolume(Type type = Type::BGM) const;
    /// Sets the channel's volume, 0 to 1.
    void SetVolume(float volume, Type type = Type::BGM);
    /// Mutes or unmutes one channel; the volume is kept.
    void SetMute(bool mute, Type type);
    /// Mutes or unmutes both channels.
    void SetMute(bool mute);
    /// Whether the channel is muted.
    bool IsMute(Type type) const;

    /// Track and effect numbers outside their lists throw std::out_of_range, naming the list
    /// and the number, before anything changes.
    void PlayBGM(Audio::BGM bgm);
    /// Stops the music (and any fade).
    void StopBGM();
    /// Plays another track at once.
    void ChangeBGM(Audio::BGM bgm);
    /// Pauses the music where it is.
    void PauseBGM();
    /// Resumes paused music.
    void ResumeBGM();

    /// Fades step on the game clock (frozen at time scale 0), 1/30 s of real time apart; the
    /// first step runs inside the call. onCompleted runs once, on the main thread, when the
    /// fade finishes; a fade that is stopped never calls it.
    void PlayBGMWithFade(Audio::BGM bgm, float fadeTime = DefaultFadeTime,
                         std::function<void()> onCompleted = {});
    /// Fades the music out, then stops it.
    void StopBGMWithFade(float fadeTime = DefaultFadeTime, std::function<void()> onCompleted = {});
    /// Fades the current track out, then the new one in.
    void ChangeBGMWithFade(Audio::BGM bgm, float fadeTime = DefaultFadeTime,
                           std::function<void()> onCompleted = {});

    /// The clip set on the music channel, or nullptr.
    std::shared_ptr<const Engine::AudioClip> GetPlayingBGMClip() const;

    /// Plays a sound effect over whatever already plays.
    void PlaySE(Audio::SE se);
    /// Stops every sound effect.
    void StopSE();

private:
    friend class ManagerBase<AudioManager>;
    AudioManager() = default;

    Engine::AudioSource& channel(Type type) const;
    void cancelRoutine();
    void startFade(Engine::Routine fade);
    Engine::Routine fadeIn(float fadeTime, std::function<void()> onCompleted);
    Engine::Routine fadeOut(float fadeTime, std::function<void()> onCompleted);
    // The clip file of a track or effect; std::out_of_range for a number outside its list.
    const std::string& bgmEntry(Audio::BGM bgm) const;
    const std::string& seEntry(Audio::SE se) const;

    Engine::Ref<Engine::AudioSource> bgmSource;
    Engine::Ref<Engine::AudioSource> seSource;
    Engine::RoutineHandle executingRoutine;
    Engine::Ref<Engine::SceneObject> sceneObject;
    Engine::Ref<AudioBehaviour> behaviour;
    std::int32_t currentBGMIndex = -1;
};

}  // namespace Vantrel
