/*
 * Mirrors the sources' voices on the device thread without sharing their state. On the game side,
 * Publish compares each voice with its record in `sent` and queues Start, Update or Stop; on the
 * device side, Fill applies these and mixes its own copies. Ended voices come back as ids through
 * `released`, which frees their slots. Until then the record keeps the clip alive, as the device
 * holds only a bare pointer. AfterAdvance goes between two Publish calls, to tell voices that ran
 * out from voices that were stopped.
 */
#include "vantrel/engine/audio/internal/DeviceMix.h"

#include <algorithm>

#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel::Engine {

DeviceMix::DeviceMix(int rate) : sampleRate(rate) {
    sent.reserve(kMaxVoices);
}

// Calls visit(voice, gain, loop, held) for every voice the sources play.
template <class Visit>
void DeviceMix::forEachVoice(const std::vector<AudioSource*>& sources, bool audible,
                             Visit&& visit) {
    for (AudioSource* source : sources) {
        // Held voices are still visited, so Publish does not take a paused source's voices for
        // stopped ones.
        const bool held = source->paused || !source->IsActiveAndEnabled();
        if (source->playing && source->main.clip)
            visit(source->main, source->gainFor(source->main.volumeScale, audible), source->loop,
                  held);
        for (const AudioVoice& shot : source->oneShots)
            visit(shot, source->gainFor(shot.volumeScale, audible), false, held);
    }
}

void DeviceMix::Publish(const std::vector<AudioSource*>& sources, bool audible) {
    std::uint64_t id = 0;
    while (released.TryPop(id)) {
        // The device may run ahead of the game side and end a voice first: the record stays
        // until the voice ends here too, so that it is not started again.
        if (auto it = sent.find(id); it != sent.end())
            it->second.released = true;
        --started;
    }
    for (auto& [_, record] : sent)
        record.seen = false;

    bool full = false;
    forEachVoice(sources, audible, [&](const AudioVoice& voice, float gain, bool loop, bool held) {
        Sent& record = sent[voice.id];
        record.seen = true;
        if (!record.started) {
            // `started` counts voices sent and not yet given back, so the device's array cannot
            // overflow. A voice turned away here is tried again at the next Publish, from the
            // position it has by then.
            if (started >= kMaxVoices) {
                full = true;
                return;
            }
            if (!commands.TryPush(
                    {Kind::Start, loop, held, gain, voice.id, voice.clip.get(), voice.position}))
                return;  // the queue is full: next frame
            record = {voice.clip, gain, loop, held, true, false, false, false, true, false};
            ++started;
        } else if (!record.released &&
                   (record.gain != gain || record.loop != loop || record.held != held)) {
            // The record changes only if the push succeeds, so with a full queue the difference
            // remains and the update is retried next time. Nothing follows a Stop, as an Update
            // would undo its fade.
            if (!record.stopSent &&
                commands.TryPush({Kind::Update, loop, held, gain, voice.id, nullptr, 0.0})) {
                record.gain = gain;
                record.loop = loop;
                record.held = held;
            }
        }
    });
    if (full && !warnedFull) {
        EngineLog::Warning("audio device: more than " + std::to_string(kMaxVoices) +
                           " voices at once; the newest wait until others end");
        warnedFull = true;
    }

    for (auto it = sent.begin(); it != sent.end();) {
        Sent& record = it->second;
        if (record.seen) {
            ++it;
        } else if (!record.started || record.released) {
            it = sent.erase(it);
        } else {
            // A voice that ran out by itself gets no Stop, which would cut off what the device has
            // yet to play of it.
            if (!record.finishing && !record.stopSent &&
                commands.TryPush({Kind::Stop, false, false, 0.0f, it->first, nullptr, 0.0}))
                record.stopSent = true;
            ++it;
        }
    }
}

void DeviceMix::AfterAdvance(const std::vector<AudioSource*>& sources) {
    for (auto& [_, record] : sent)
        record.alive = false;
    forEachVoice(sources, false, [&](const AudioVoice& voice, float, bool, bool) {
        if (auto it = sent.find(voice.id); it != sent.end())
            it->second.alive = true;
    });
    // Seen by the last Publish but no longer played by a source: the voice ended in between.
    for (auto& [_, record] : sent)
        if (record.seen && !record.alive)
            record.finishing = true;
}

void DeviceMix::apply(const Command& command) {
    if (command.kind == Kind::Start) {
        if (playingCount == kMaxVoices) {
            released.TryPush(command.id);  // cannot happen: the game side counts them
            return;
        }
        Playing& p = playing[playingCount++];
        p.id = command.id;
        // The fresh voice draws an id of its own, so commands are matched by `p.id` instead.
        p.voice = AudioVoice{};
        // A non-owning pointer: the game side holds the clip until the voice is given back.
        p.voice.clip =
            std::shared_ptr<const AudioClip>(std::shared_ptr<const AudioClip>(), command.clip);
        p.voice.position = command.position;
        p.gain = command.gain;
        p.loop = command.loop;
        p.held = command.held;
        p.stopping = false;
        return;
    }
    for (std::size_t i = 0; i < playingCount; ++i) {
        Playing& p = playing[i];
        if (p.id != command.id)
            continue;
        if (command.kind == Kind::Update) {
            p.gain = command.gain;
            p.loop = command.loop;
            p.held = command.held;
        } else if (p.held || p.voice.appliedGain <= 0) {
            release(i);  // nothing is heard of it: no fade needed
        } else {
            // The next Fill ramps from the applied gain to 0 across one block, say 0.5 down to 0
            // over 480 frames, and then releases the voice, which avoids a click.
            p.stopping = true;
            p.gain = 0;
        }
        return;
    }
}

void DeviceMix::release(std::size_t index) {
    released.TryPush(playing[index].id);
    --playingCount;
    // The last voice fills the gap, so a loop must look at the same index again: releasing 0 of
    // three moves voice 2 there. Resetting the vacated pointer does not touch the clip, which the
    // game side may have freed already.
    if (index != playingCount)
        playing[index] = std::move(playing[playingCount]);
    playing[playingCount].voice.clip.reset();
}

void DeviceMix::Fill(float* stereoOut, std::size_t frames) {
    std::fill(stereoOut, stereoOut + 2 * frames, 0.0f);
    Command command{};
    while (commands.TryPop(command))
        apply(command);
    for (std::size_t i = 0; i < playingCount;) {
        Playing& p = playing[i];
        if (p.held) {
            ++i;
            continue;
        }
        AudioVoice& voice = p.voice;
        // Clip frames per output frame: a 44100 Hz clip at 48000 Hz steps by 0.91875.
        const double step = static_cast<double>(voice.clip->SampleRate()) / sampleRate;
        // Skipping needs both gains at 0; if only the target is 0, Mix still has to play the ramp
        // down.
        const bool more = p.gain == 0 && voice.appliedGain == 0
                              ? voice.Skip(frames, step, p.gain, p.loop)
                              : voice.Mix(stereoOut, frames, step, p.gain, p.loop);
        if (!more || p.stopping) {
            release(i);
        } else {
            ++i;
        }
    }
}

}  // namespace Vantrel::Engine
