#include "vantrel/engine/audio/AudioVoice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The position in the run as fixed point, 32 bits of fraction from the run's first whole
// frame: an integer add per frame instead of a floating-point sum that each frame waits for.
constexpr double kFixedOne = 4294967296.0;
constexpr float kFixedUnit = 1.0f / 4294967296.0f;

template <int Channels>
inline void mixFrame(const float* samples, float* o, std::uint64_t f, float g) {
    const float* a = samples + static_cast<std::size_t>(f >> 32) * Channels;
    const float frac = static_cast<float>(static_cast<std::uint32_t>(f)) * kFixedUnit;
    if constexpr (Channels == 1) {
        const float v = (a[0] + (a[1] - a[0]) * frac) * g;
        o[0] += v;
        o[1] += v;
    } else {
        o[0] += (a[0] + (a[2] - a[0]) * frac) * g;
        o[1] += (a[1] + (a[3] - a[1]) * frac) * g;
    }
}

// Adds `run` frames that all read inside the clip (the caller has checked) to `o`, moving
// `pos` and the gain `g` on by `run` steps. Four frames at a time: their positions and gains
// are worked out from the group's first, so no frame waits for the one before it.
template <int Channels>
void mixRun(const float* samples, float* o, std::size_t run, double& pos, double step, float& g,
            float dg) {
    const auto base = static_cast<std::size_t>(pos);
    samples += base * Channels;
    std::uint64_t f = static_cast<std::uint64_t>((pos - static_cast<double>(base)) * kFixedOne);
    const auto df = static_cast<std::uint64_t>(step * kFixedOne + 0.5);
    std::size_t k = 0;
#if defined(__SSE2__)
    if constexpr (Channels == 1) {
        const __m128 ramp = _mm_set_ps(3 * dg, 2 * dg, dg, 0);
        const __m128 unit = _mm_set1_ps(2.0f * kFixedUnit);  // the fraction's top 31 bits
        // The four frames' fractions: the low 32 bits of their positions, which step on
        // modulo 2^32 whatever the whole part does.
        const auto low = static_cast<std::uint32_t>(f);
        const auto dlow = static_cast<std::uint32_t>(df);
        __m128i fractions =
            _mm_set_epi32(static_cast<int>(low + 3 * dlow), static_cast<int>(low + 2 * dlow),
                          static_cast<int>(low + dlow), static_cast<int>(low));
        const __m128i fractionStep = _mm_set1_epi32(static_cast<int>(4 * dlow));
        for (; k + 4 <= run; k += 4) {
            const std::uint64_t f1 = f + df, f2 = f1 + df, f3 = f2 + df;
            // Each frame's sample and the next one, side by side in the clip.
            const __m128 pairs01 = _mm_loadh_pi(
                _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(samples + (f >> 32))),
                reinterpret_cast<const __m64*>(samples + (f1 >> 32)));
            const __m128 pairs23 =
                _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(),
                                          reinterpret_cast<const __m64*>(samples + (f2 >> 32))),
                             reinterpret_cast<const __m64*>(samples + (f3 >> 32)));
            const __m128 now = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 next = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 frac = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractions, 1)), unit);
            fractions = _mm_add_epi32(fractions, fractionStep);
            const __m128 gain = _mm_add_ps(_mm_set1_ps(g), ramp);
            const __m128 v =
                _mm_mul_ps(_mm_add_ps(now, _mm_mul_ps(_mm_sub_ps(next, now), frac)), gain);
            float* out = o + 2 * k;
            _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_unpacklo_ps(v, v)));
            _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_unpackhi_ps(v, v)));
            f = f3 + df;
            g += 4 * dg;
        }
    }
#endif
    for (; k < run; ++k) {
        mixFrame<Channels>(samples, o + 2 * k, f, g);
        f += df;
        g += dg;
    }
    pos = static_cast<double>(base) + static_cast<double>(f) / kFixedOne;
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
            mixRun<Channels>(samples, out + 2 * i, run, pos, step, g, dg);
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
