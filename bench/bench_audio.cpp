// The software mixer: one second of 48 kHz stereo from V looping voices (22.05 kHz clips,
// resampled), against the bare sum of V buffers already at the output rate.
// x_realtime: seconds of sound mixed per second of CPU time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/AudioOutput.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace {

using namespace Vantrel::Engine;

constexpr int kRate = AudioMixer::kDefaultSampleRate;

// Takes the samples and keeps them observable, like a device would.
class SinkOutput final : public AudioOutput {
public:
    void Open(int /*sampleRate*/) override {}
    void Write(const float* frames, std::size_t count) override {
        sum += frames[0] + frames[2 * count - 1];
        benchmark::DoNotOptimize(sum);
    }
    float sum = 0;
};

std::vector<float> tone(int rate, double hertz, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            0.1f *
            static_cast<float>(std::sin(6.283185307179586 * hertz * static_cast<double>(i) / rate));
    return samples;
}

void BM_Mixer_Render(benchmark::State& state) {
    Runtime runtime;
    AudioMixer& mixer = runtime.Audio();
    mixer.SetOutput(std::make_unique<SinkOutput>());
    SceneObject::Create("listener").AddComponent<AudioListener>();
    const auto voices = static_cast<int>(state.range(0));
    for (int v = 0; v < voices; ++v) {
        auto& source = SceneObject::Create("voice").AddComponent<AudioSource>();
        source.SetClip(AudioClip::FromSamples("tone", 22050, 1, tone(22050, 220.0 + 20 * v, 2.0)));
        source.SetLoop(true);
        source.SetVolume(0.8f);
        source.Play();
    }
    for (auto _ : state)
        mixer.Advance(1.0);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Baseline_SumBuffers_Render(benchmark::State& state) {
    const auto voices = static_cast<std::size_t>(state.range(0));
    std::vector<std::vector<float>> buffers;
    for (std::size_t v = 0; v < voices; ++v) {
        std::vector<float> mono = tone(kRate, 220.0 + 20.0 * static_cast<double>(v), 1.0);
        buffers.push_back(std::move(mono));
    }
    std::vector<float> out(2 * static_cast<std::size_t>(kRate));
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const auto& b : buffers) {
            for (std::size_t i = 0; i < b.size(); ++i) {
                const float s = b[i] * 0.8f;
                out[2 * i] += s;
                out[2 * i + 1] += s;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Mixer_Render)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_SumBuffers_Render)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
