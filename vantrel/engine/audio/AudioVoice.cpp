#include "vantrel/engine/audio/AudioVoice.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Vantrel::Engine {
namespace {

// Wraps a looping position back into the clip; false when a one-shot pass has ended.
bool wrap(double& position, double length, bool loop) {
    if (position < length)
        return true;
    if (!loop)
        return false;
    position = std::fmod(position, length);
    return true;
}

template <int Channels>
bool mixVoice(AudioVoice& voice, float* out, std::size_t frames, double step, float gain,
              bool loop) {
    const AudioClip& clip = *voice.clip;
    const std::size_t length = clip.Frames();
    if (length == 0)
        return false;
    const float* samples = clip.Samples();
    const double end = static_cast<double>(length);
    const double lastInterpolated = end - 1.0;  // beyond it the next frame is the wrap's
    double pos = voice.position;
    float g = voice.appliedGain < 0 ? gain : voice.appliedGain;
    const float dg = (gain - g) / static_cast<float>(frames);

    std::size_t i = 0;
    while (i < frames) {
        if (!wrap(pos, end, loop)) {
            voice.position = pos;
            voice.appliedGain = gain;
            return false;
        }
        if (pos < lastInterpolated) {
            // Every frame of this run reads within the clip (the guard frame absorbs the
            // rounding of the running sum).
            std::size_t run = static_cast<std::size_t>((lastInterpolated - pos) / step) + 1;
            run = std::min(run, frames - i);
            float* o = out + 2 * i;
            for (std::size_t k = 0; k < run; ++k) {
                const auto index = static_cast<std::size_t>(pos);
                const auto frac = static_cast<float>(pos - static_cast<double>(index));
                const float* a = samples + index * Channels;
                if constexpr (Channels == 1) {
                    const float v = (a[0] + (a[1] - a[0]) * frac) * g;
                    o[0] += v;
                    o[1] += v;
                } else {
                    o[0] += (a[0] + (a[2] - a[0]) * frac) * g;
                    o[1] += (a[1] + (a[3] - a[1]) * frac) * g;
                }
                o += 2;
                pos += step;
                g += dg;
            }
            i += run;
        } else {
            // The last frame interpolates towards the clip's start when looping, towards
            // silence otherwise.
            const auto index = static_cast<std::size_t>(pos);
            const auto frac = static_cast<float>(pos - static_cast<double>(index));
            const float* a = samples + index * Channels;
            const float* b = loop ? samples : samples + length * Channels;
            float* o = out + 2 * i;
            if constexpr (Channels == 1) {
                const float v = (a[0] + (b[0] - a[0]) * frac) * g;
                o[0] += v;
                o[1] += v;
            } else {
                o[0] += (a[0] + (b[0] - a[0]) * frac) * g;
                o[1] += (a[1] + (b[1] - a[1]) * frac) * g;
            }
            pos += step;
            g += dg;
            ++i;
        }
    }
    const bool playing = wrap(pos, end, loop);
    voice.position = pos;
    voice.appliedGain = gain;
    return playing;
}

}  // namespace

std::uint64_t AudioVoice::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool AudioVoice::Mix(float* out, std::size_t frames, double step, float gain, bool loop) {
    if (frames == 0)
        return clip && clip->Frames() > 0;
    return clip->Channels() == 1 ? mixVoice<1>(*this, out, frames, step, gain, loop)
                                 : mixVoice<2>(*this, out, frames, step, gain, loop);
}

bool AudioVoice::Skip(std::size_t frames, double step, float gain, bool loop) {
    appliedGain = gain;
    const std::size_t length = clip ? clip->Frames() : 0;
    if (length == 0)
        return false;
    position += static_cast<double>(frames) * step;
    return wrap(position, static_cast<double>(length), loop);
}

}  // namespace Vantrel::Engine
