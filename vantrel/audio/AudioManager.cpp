#include "vantrel/audio/AudioManager.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/AudioConfig.h"
#include "vantrel/core/ServiceFailures.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel {
namespace {

// 1/30 s rounded to a 32-bit float (0.033333335 s), a hair longer than a thirtieth.
constexpr float kFadeStepSeconds = 1.0f / 30.0f;

// The configuration, or nullptr when it is missing or cannot be read: the failure is
// reported (once per reason), and the manager then runs without music and effects.
const AudioConfig* config() {
    try {
        if (const AudioConfig* c = AudioConfig::Instance())
            return c;
        ServiceFailures::Report("AudioManager", MissingAssetMessage("AudioConfig") +
                                                    "; music and sound effects stay silent");
    } catch (...) {
        ServiceFailures::Report("AudioManager", "the \"AudioConfig\" asset cannot be read (" +
                                                    CurrentExceptionMessage() +
                                                    "); music and sound effects stay silent");
    }
    return nullptr;
}

// Whether a track or effect can be played at all; a call without a configuration is
// skipped with a warning, so a game whose audio failed to start keeps running.
bool playable(const char* what, std::int32_t index) {
    if (config())
        return true;
    Engine::EngineLog::Warning(std::string("AudioManager: ") + what + " " + std::to_string(index) +
                               " not played: there is no AudioConfig");
    return false;
}

double gameClock() {
    return Engine::Runtime::Require().GameTime();
}

// The clip file of entry `index`; std::out_of_range for a number outside the list.
const std::string& entryAt(const AudioListConfig& list, const char* listName, std::int32_t index) {
    const std::vector<std::string>& clips = list.AudioList;
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        throw std::out_of_range(std::string("AudioConfig.") + listName +
                                ".AudioList has no entry " + std::to_string(index) + " (it holds " +
                                std::to_string(clips.size()) + ")");
    }
    return clips[static_cast<std::size_t>(index)];
}

// A file that cannot be read gives no clip, and an error in the engine log.
std::shared_ptr<const Engine::AudioClip> load(const std::string& file) {
    return Engine::Runtime::Require().Audio().LoadClip(file);
}

}  // namespace

void AudioManager::OnInitialize() {
    // Without the asset the channels are still built (silent), so that every call stays valid.
    const AudioConfig* c = config();
    const bool createListener = c ? c->CreateAudioListener : AudioConfig().CreateAudioListener;
    Engine::SceneObject& object = Engine::SceneObject::Create("~AudioManager");
    sceneObject = &object;
    object.DontDestroyOnLoad();
    behaviour = &object.AddComponent<AudioBehaviour>();
    auto& bgm = object.AddComponent<Engine::AudioSource>();
    bgmSource = &bgm;
    bgm.SetLoop(true);
    auto& se = object.AddComponent<Engine::AudioSource>();
    seSource = &se;
    if (createListener)
        object.AddComponent<Engine::AudioListener>();
    bgm.SetPlayOnStart(false);
    se.SetPlayOnStart(false);
}

Engine::AudioSource& AudioManager::channel(Type type) const {
    return type == Type::SE ? *seSource : *bgmSource;
}

float AudioManager::GetVolume(Type type) const {
    return channel(type).Volume();
}

void AudioManager::SetVolume(float volume, Type type) {
    channel(type).SetVolume(volume);
}

void AudioManager::SetMute(bool mute, Type type) {
    channel(type).SetMute(mute);
}

void AudioManager::SetMute(bool mute) {
    bgmSource->SetMute(mute);
    seSource->SetMute(mute);
}

bool AudioManager::IsMute(Type type) const {
    return channel(type).Mute();
}

const std::string& AudioManager::bgmEntry(Audio::BGM bgm) const {
    return entryAt(config()->BGM, "BGM", static_cast<std::int32_t>(bgm));
}

const std::string& AudioManager::seEntry(Audio::SE se) const {
    return entryAt(config()->SE, "SE", static_cast<std::int32_t>(se));
}

void AudioManager::cancelRoutine() {
    if (executingRoutine.IsRunning() && behaviour)
        behaviour->StopRoutine(executingRoutine);
    executingRoutine = {};
}

void AudioManager::startFade(Engine::Routine fade) {
    Engine::RoutineHandle handle = behaviour->StartRoutine(std::move(fade));
    // A fade that finished inside the call has cleared the handle already, and its
    // completion action may have started the next fade: that one is the running one.
    if (handle.IsRunning())
        executingRoutine = handle;
}

void AudioManager::PlayBGM(Audio::BGM bgm) {
    if (!playable("music", static_cast<std::int32_t>(bgm)))
        return;
    const std::string& file = bgmEntry(bgm);
    const auto index = static_cast<std::int32_t>(bgm);
    if (index == currentBGMIndex)
        return;
    currentBGMIndex = index;
    cancelRoutine();
    bgmSource->SetClip(load(file));
    bgmSource->Play();
}

void AudioManager::StopBGM() {
    cancelRoutine();
    bgmSource->Stop();
    bgmSource->SetClip(nullptr);
    currentBGMIndex = -1;
}

void AudioManager::ChangeBGM(Audio::BGM bgm) {
    if (!playable("music", static_cast<std::int32_t>(bgm)))
        return;
    bgmEntry(bgm);  // a number outside the list changes nothing
    StopBGM();
    PlayBGM(bgm);
}

void AudioManager::PauseBGM() {
    cancelRoutine();
    bgmSource->Pause();
}

void AudioManager::ResumeBGM() {
    cancelRoutine();
    bgmSource->UnPause();
}

void AudioManager::PlayBGMWithFade(Audio::BGM bgm, float fadeTime,
                                   std::function<void()> onCompleted) {
    if (!playable("music", static_cast<std::int32_t>(bgm)))
        return;
    const std::string& file = bgmEntry(bgm);
    currentBGMIndex = static_cast<std::int32_t>(bgm);
    cancelRoutine();
    bgmSource->SetClip(load(file));
    bgmSource->Play();
    bgmSource->SetVolume(0);
    startFade(fadeIn(fadeTime, std::move(onCompleted)));
}

void AudioManager::StopBGMWithFade(float fadeTime, std::function<void()> onCompleted) {
    cancelRoutine();
    startFade(fadeOut(fadeTime, std::move(onCompleted)));
}

void AudioManager::ChangeBGMWithFade(Audio::BGM bgm, float fadeTime,
                                     std::function<void()> onCompleted) {
    if (!playable("music", static_cast<std::int32_t>(bgm)))
        return;
    bgmEntry(bgm);  // checked now, not after the fade-out
    StopBGMWithFade(fadeTime, [this, bgm, fadeTime, onCompleted = std::move(onCompleted)]() {
        PlayBGMWithFade(bgm, fadeTime, onCompleted);
    });
}

Engine::Routine AudioManager::fadeIn(float fadeTime, std::function<void()> onCompleted) {
    const double start = gameClock();
    while (gameClock() < start + fadeTime) {
        bgmSource->SetVolume(static_cast<float>((gameClock() - start) / fadeTime));
        co_await Engine::WaitForSecondsRealtime{kFadeStepSeconds};
    }
    bgmSource->SetVolume(1);
    executingRoutine = {};
    if (onCompleted)
        onCompleted();
}

Engine::Routine AudioManager::fadeOut(float fadeTime, std::function<void()> onCompleted) {
    const double start = gameClock();
    const float startVolume = bgmSource->Volume();
    while (gameClock() < start + fadeTime) {
        bgmSource->SetVolume(startVolume *
                             static_cast<float>(1.0 - (gameClock() - start) / fadeTime));
        co_await Engine::WaitForSecondsRealtime{kFadeStepSeconds};
    }
    currentBGMIndex = -1;
    bgmSource->Stop();
    executingRoutine = {};
    if (onCompleted)
        onCompleted();
}

std::shared_ptr<const Engine::AudioClip> AudioManager::GetPlayingBGMClip() const {
    return bgmSource->Clip();
}

void AudioManager::PlaySE(Audio::SE se) {
    if (!playable("sound effect", static_cast<std::int32_t>(se)))
        return;
    if (auto clip = load(seEntry(se)))
        seSource->PlayOneShot(std::move(clip));
}

void AudioManager::StopSE() {
    seSource->Stop();
}

}  // namespace Vantrel
