/*
 * Turns elapsed time into whole frames and moves the registered sources on by that many. Advance
 * picks one of three paths: a device gets the source state and mixes elsewhere, an output that
 * wants samples gets rendered blocks, and otherwise the sources only skip ahead. All of them end
 * in move, which keeps the frame count and visits the sources. An output that fails is replaced by
 * a null output, so playback positions go on. Clips are cached by normalised path.
 */
#include "vantrel/engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/audio/DeviceAudioOutput.h"
#include "vantrel/engine/audio/internal/DeviceMix.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/storage/AssetSource.h"

namespace Vantrel::Engine {
namespace {

// Upper limit of one rendered block; the scratch buffer holds two floats for each of these frames.
constexpr std::size_t kBlockFrames = 1024;

}  // namespace

AudioMixer::AudioMixer(std::filesystem::path root, int rate)
    : assetRoot(std::move(root)),
      sampleRate(rate),
      output(std::make_unique<NullAudioOutput>()),
      scratch(2 * kBlockFrames) {
    if (sampleRate <= 0)
        throw std::invalid_argument("the mixer's sample rate must be positive, not " +
                                    std::to_string(sampleRate));
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> next) {
    if (!next)
        next = std::make_unique<NullAudioOutput>();
    auto* nextDevice = dynamic_cast<DeviceAudioOutput*>(next.get());
    std::shared_ptr<DeviceMix> nextMix;
    if (nextDevice) {
        nextMix = std::make_shared<DeviceMix>(sampleRate);
        // The mix is attached before Open, so it is in place by the time the device opens.
        nextDevice->Attach(nextMix);
    }
    // Open runs while the members are still unchanged; if it throws, the old output, device
    // pointer and mix all stay in use.
    next->Open(sampleRate);
    output = std::move(next);  // the old device stops here, before its mix goes
    device = nextDevice;
    deviceMix = std::move(nextMix);
    // Underrun counts belong to one device, so reporting starts afresh with the new output.
    underrunsLogged = 0;
    underrunLogged = false;
}

bool AudioMixer::HasListener() const {
    return std::any_of(listeners.begin(), listeners.end(),
                       [](const AudioListener* l) { return l->IsActiveAndEnabled(); });
}

void AudioMixer::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0))
        return;
    // At 48000 Hz, calls of 0.01001 s are worth 480.48 frames each: the first two move 480 and the
    // third 481, as the remainders add up.
    pendingFrames += seconds * sampleRate;
    const double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    auto frames = static_cast<std::size_t>(whole);
    if (frames == 0)
        return;
    if (device) {
        advanceDevice(frames);
        return;
    }
    if (!output->WantsSamples()) {
        move(frames, false, nullptr);
        return;
    }
    while (frames > 0) {
        const std::size_t block = std::min(frames, kBlockFrames);
        Render(scratch.data(), block);
        try {
            output->Write(scratch.data(), block);
        } catch (const std::exception& e) {
            EngineLog::Error(std::string("audio output dropped: ") + e.what());
            output = std::make_unique<NullAudioOutput>();
            // Render has already moved the sources through this block, so only the frames after it
            // are skipped; counting it again would push playback ahead.
            frames -= block;
            move(frames, false, nullptr);
            return;
        }
        frames -= block;
    }
}

void AudioMixer::advanceDevice(std::size_t frames) {
    // Failure is looked at before anything is published, and the frames of this call still pass
    // through move, so sources lose no time when the device goes.
    if (auto failure = device->Failure()) {
        EngineLog::Warning("audio device " + device->Describe() + " stopped (" + *failure +
                           "): the sound is discarded from now on");
        output = std::make_unique<NullAudioOutput>();
        device = nullptr;
        deviceMix.reset();
        move(frames, false, nullptr);
        return;
    }
    // Publish sees the sources before they move and AfterAdvance sees them afterwards, so these
    // three calls must keep their order.
    deviceMix->Publish(sources, HasListener());
    move(frames, false, nullptr);
    deviceMix->AfterAdvance(sources);

    const std::uint64_t underruns = device->Underruns();
    const auto second = static_cast<std::uint64_t>(sampleRate);
    // Frames advanced serve as the clock: at 48000 Hz, a report at frame 96000 holds back the next
    // until frame 144000. The first report does not wait.
    if (underruns > underrunsLogged &&
        (!underrunLogged || framesAdvanced - underrunLogFrame >= second)) {
        const std::uint64_t fresh = underruns - underrunsLogged;
        EngineLog::Warning("audio device " + device->Describe() + ": " + std::to_string(fresh) +
                           (fresh == 1 ? " underrun" : " underruns") + " since the last report (" +
                           std::to_string(underruns) + " since it opened)");
        // Updated only when a report is written, so held-back underruns count towards the next
        // one: 3 logged and 8 now reads as 5 new.
        underrunsLogged = underruns;
        underrunLogFrame = framesAdvanced;
        underrunLogged = true;
    }
}

bool AudioMixer::Busy() const {
    // A device plays in real time: the frames that pass are sound it asks for.
    if (device || output->WantsSamples())
        return true;
    return std::any_of(sources.begin(), sources.end(), [](const AudioSource* s) {
        return s->IsPlaying() || s->PlayingOneShots() > 0;
    });
}

void AudioMixer::Render(float* stereoOut, std::size_t frames) {
    // Sources get this buffer one after another, so it has to start as silence.
    std::fill(stereoOut, stereoOut + 2 * frames, 0.0f);
    move(frames, true, stereoOut);
}

void AudioMixer::move(std::size_t frames, bool withSamples, float* stereoOut) {
    framesAdvanced += frames;
    // Asked once per call, so every source in the block gets the same answer.
    const bool audible = HasListener();
    // Index loop: nothing a source does while mixing changes the list, but stay safe
    // against it all the same.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        AudioSource* source = sources[i];
        if (withSamples) {
            source->mix(stereoOut, frames, sampleRate, audible);
        } else {
            source->skip(frames, sampleRate, audible);
        }
    }
}

std::shared_ptr<const AudioClip> AudioMixer::LoadClip(const std::filesystem::path& file) {
    // An absolute path bypasses the asset source and is read from the file system.
    if (assetSource && file.is_relative())
        return loadClipFromSource(file);
    const std::filesystem::path resolved =
        file.is_absolute() || assetRoot.empty() ? file : assetRoot / file;
    // Normalising lets "a/../b.wav" and "b.wav" share one cache entry.
    const std::string key = resolved.lexically_normal().string();
    if (auto it = clips.find(key); it != clips.end())
        return it->second;
    try {
        auto clip = AudioClip::Decode(resolved);
        // Only a decoded clip is stored; a failure leaves no entry, which is why the next call
        // tries again.
        clips.emplace(key, clip);
        return clip;
    } catch (const std::exception& e) {
        EngineLog::Error(e.what());
        return nullptr;
    }
}

std::shared_ptr<const AudioClip> AudioMixer::loadClipFromSource(const std::filesystem::path& file) {
    const std::string path = file.lexically_normal().generic_string();
    // The prefix keeps these entries apart from file paths in the same map.
    const std::string key = "asset:" + path;
    if (auto it = clips.find(key); it != clips.end())
        return it->second;
    try {
        // Normalising has moved any surplus ".." to the front, so "a/../../x" arrives as "../x"
        // and looking at the start is enough.
        if (path.empty() || path.starts_with("../") || path == "..")
            throw AudioClipError("audio clip \"" + path + "\": not below the asset root");
        const std::optional<std::string> bytes = assetSource->Read(path);
        if (!bytes)
            throw AudioClipError("audio clip \"" + assetSource->Describe(path) +
                                 "\": no such asset");
        auto clip = AudioClip::Decode(assetSource->Describe(path), *bytes);
        clips.emplace(key, clip);
        return clip;
    } catch (const std::exception& e) {
        EngineLog::Error(e.what());
        return nullptr;
    }
}

void AudioMixer::addSource(AudioSource* source) {
    sources.push_back(source);
}

void AudioMixer::removeSource(AudioSource* source) {
    std::erase(sources, source);
}

void AudioMixer::addListener(AudioListener* listener) {
    listeners.push_back(listener);
}

void AudioMixer::removeListener(AudioListener* listener) {
    std::erase(listeners, listener);
}

}  // namespace Vantrel::Engine
