#pragma once
// DeviceMix: the hand-over between the game thread's sources and a device thread that mixes.
// The game thread keeps playing its sources as before (positions advance with real time, so
// Time(), IsPlaying() and the ends of clips read the same with any output) and, once a frame,
// tells the device side what changed: a voice started (its clip and position), its gain, loop
// or hold changed, it stopped. Commands go through a bounded lock-free queue; the device side
// keeps its own copy of every voice, mixes it with the same resampling code, and returns the
// voices it let go so the game side can drop its hold on their clips (the device side never
// frees memory). A voice that ends on the game side by reaching its end is left to end on
// the device side too, so its tail is heard; a stopped voice fades out over one block.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vantrel/engine/audio/AudioClip.h"
#include "vantrel/engine/audio/AudioVoice.h"
#include "vantrel/engine/audio/internal/SpscQueue.h"

namespace Vantrel::Engine {

class AudioSource;

class DeviceMix {
public:
    // Voices the device side plays at once; more wait on the game side until some end.
    static constexpr std::size_t kMaxVoices = 256;

    explicit DeviceMix(int sampleRate);
    DeviceMix(const DeviceMix&) = delete;
    DeviceMix& operator=(const DeviceMix&) = delete;

    int SampleRate() const { return sampleRate; }

    // ---- game thread ----
    // Sends what changed in `sources` since the last call (before the game side advances).
    void Publish(const std::vector<AudioSource*>& sources, bool audible);
    // After the game side advanced: the voices that ended there by reaching their end.
    void AfterAdvance(const std::vector<AudioSource*>& sources);
    // Voices the device side holds (started and not yet given back).
    std::size_t VoicesOnDevice() const { return started; }

    // ---- device thread ----
    // Applies the pending commands, then mixes `frames` frames into `stereoOut` (overwritten).
    void Fill(float* stereoOut, std::size_t frames);
    void CountUnderruns(std::uint64_t count) {
        underruns.fetch_add(count, std::memory_order_relaxed);
    }

    // Any thread.
    std::uint64_t Underruns() const { return underruns.load(std::memory_order_relaxed); }

private:
    enum class Kind : std::uint8_t { Start, Update, Stop };
    struct Command {
        Kind kind;
        bool loop;
        bool held;
        float gain;
        std::uint64_t id;
        const AudioClip* clip;
        double position;
    };
    // The game side's record of a voice it told the device about.
    struct Sent {
        std::shared_ptr<const AudioClip> clip;
        float gain = 0;
        bool loop = false;
        bool held = false;
        bool started = false;   // the device side has (or had) it
        bool released = false;  // the device side gave it back (it may still play here)
        bool stopSent = false;
        bool finishing = false;  // ended on the game side by itself: the device side ends it too
        bool seen = false;       // in the last Publish
        bool alive = false;      // in the last AfterAdvance
    };
    // The device side's voice.
    struct Playing {
        std::uint64_t id = 0;
        AudioVoice voice;
        float gain = 0;
        bool loop = false;
        bool held = false;
        bool stopping = false;
    };

    template <class Visit>
    static void forEachVoice(const std::vector<AudioSource*>& sources, bool audible, Visit&& visit);
    void apply(const Command& command);
    void release(std::size_t index);

    const int sampleRate;
    SpscQueue<Command, 1024> commands;
    SpscQueue<std::uint64_t, kMaxVoices> released;

    std::unordered_map<std::uint64_t, Sent> sent;
    std::size_t started = 0;
    bool warnedFull = false;

    std::array<Playing, kMaxVoices> playing;
    std::size_t playingCount = 0;

    std::atomic<std::uint64_t> underruns{0};
};

}  // namespace Vantrel::Engine
