// The software mixer: one second of 48 kHz stereo from V looping voices (22.05 kHz clips,
// resampled), against the bare sum of V buffers already at the output rate.
// x_realtime: seconds of sound mixed per second of CPU time.
// A device output's callback (what SDL's audio thread runs for each 10 ms block) against the
// mixer's own render of the same block, both with 8 looping voices.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/Goals.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioListener.h"
#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/audio/AudioOutput.h"
#include "vantrel/engine/audio/AudioSource.h"
#include "vantrel/engine/audio/DeviceAudioOutput.h"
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

constexpr std::size_t kDeviceBlock = kRate / 100;  // 10 ms

// A device whose callback the benchmark calls on its own thread: the work of SDL's callback
// (the time check for underruns, then the block mixed from the hand-over).
class CallbackDevice final : public DeviceAudioOutput {
public:
    void Open(int /*sampleRate*/) override {}
    std::string Describe() const override { return "benchmark"; }
    void Callback(float* stereo, std::size_t frames) {
        const auto now = std::chrono::steady_clock::now();
        if (last != std::chrono::steady_clock::time_point{} && now - last > std::chrono::seconds(1))
            CountUnderruns(1);
        last = now;
        Fill(stereo, frames);
    }

private:
    std::chrono::steady_clock::time_point last{};
};

// The voices of BM_Mixer_Render, on the current runtime.
void AddVoices(int voices) {
    SceneObject::Create("listener").AddComponent<AudioListener>();
    for (int v = 0; v < voices; ++v) {
        auto& source = SceneObject::Create("voice").AddComponent<AudioSource>();
        source.SetClip(AudioClip::FromSamples("tone", 22050, 1, tone(22050, 220.0 + 20 * v, 2.0)));
        source.SetLoop(true);
        source.SetVolume(0.8f);
        source.Play();
    }
}

void BM_AudioOutput_Callback(benchmark::State& state) {
    Runtime runtime;
    auto device = std::make_unique<CallbackDevice>();
    CallbackDevice& callback = *device;
    runtime.Audio().SetOutput(std::move(device));
    AddVoices(static_cast<int>(state.range(0)));
    runtime.Audio().Advance(0.01);  // hands the voices over
    std::vector<float> block(2 * kDeviceBlock);
    for (auto _ : state) {
        callback.Callback(block.data(), kDeviceBlock);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    if (block[0] == 0 && block[2 * kDeviceBlock - 1] == 0)
        state.SkipWithError("the device mixed silence");
    state.counters["frames"] = static_cast<double>(kDeviceBlock);
}

void BM_Mixer_RenderBlock(benchmark::State& state) {
    Runtime runtime;
    AddVoices(static_cast<int>(state.range(0)));
    std::vector<float> block(2 * kDeviceBlock);
    for (auto _ : state) {
        runtime.Audio().Render(block.data(), kDeviceBlock);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames"] = static_cast<double>(kDeviceBlock);
}

BENCHMARK(BM_AudioOutput_Callback)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mixer_RenderBlock)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using Vantrel::Bench::Goal;
    return Vantrel::Bench::RunWithGoals(
        argc, argv,
        {
            {"BM_AudioOutput_Callback/8", "BM_Mixer_RenderBlock/8", Goal::AtMost, 1.5},
            {"BM_Mixer_Render/8", "BM_Baseline_SumBuffers_Render/8", Goal::AtMost, 3.0},
        });
}
