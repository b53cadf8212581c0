/*
 * Plays the attached mix through a Java AudioTrack. Open checks the format, makes and starts the
 * track, then launches a thread whose loop fills a block, copies it into a Java array and writes
 * it until all of it is taken. The running flag is the stop signal between the two threads: Close
 * clears it, and the loop clears it itself when a write fails. Close must join the thread before
 * it gives up the track, because the loop works on the track's bare handle.
 */
#include "vantrel/engine/audio/android/AudioTrackAudioOutput.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel::Engine {
namespace {

constexpr char kTrackClass[] = "android.media.AudioTrack";
// The framework's values (AudioManager, AudioFormat, AudioTrack).
constexpr std::int32_t kStreamMusic = 3;
constexpr std::int32_t kChannelOutStereo = 12;
constexpr std::int32_t kEncodingPcmFloat = 4;
constexpr std::int32_t kModeStream = 1;
constexpr std::int32_t kStateInitialized = 1;
constexpr jint kWriteBlocking = 0;
// Blocks in the track's buffer at least, so one late block of the thread is not heard.
constexpr std::int32_t kBufferedBlocks = 4;
// How often the thread reads the track's underrun count, in blocks.
constexpr int kUnderrunPollBlocks = 10;

// The platform output, registered when the Android library loads.
[[maybe_unused]] const bool kRegistered = [] {
    AudioTrackAudioOutput::RegisterAsPlatformOutput();
    return true;
}();

// The pending Java exception, cleared, as text.
std::string takeException(JNIEnv* env) {
    // The local reference outlives ExceptionClear, and the clearing has to come first: ToString
    // calls into Java, which JNI does not allow with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown)
        return "unknown";
    const std::string text = Java::JavaObject::Wrap(thrown).ToString();
    env->DeleteLocalRef(thrown);
    return text;
}

}  // namespace

void AudioTrackAudioOutput::RegisterAsPlatformOutput() {
    RegisterPlatformAudioOutput([] { return std::make_unique<AudioTrackAudioOutput>(); });
}

// Closes while the members still exist, since the thread uses them; an exception must not leave a
// destructor.
AudioTrackAudioOutput::~AudioTrackAudioOutput() {
    try {
        Close();
    } catch (...) {
        // A VM that went away first leaves nothing to release.
    }
}

void AudioTrackAudioOutput::Open(int sampleRate) {
    // Reopening ends the earlier thread first: assigning to a std::thread that is still joinable
    // would terminate the process.
    Close();
    if (!Attached())
        throw std::logic_error(
            "AudioTrackAudioOutput: opened without a mix (the mixer attaches it)");
    if (!Java::IsVmRunning())
        throw std::runtime_error("AudioTrack: no Java VM runs");
    // A hundredth of a second, at least one frame: 48000 Hz gives 480 frames, so 960 floats a
    // block, and the four buffered blocks below come to 15360 bytes unless the device's minimum is
    // larger.
    blockFrames = std::max(1, sampleRate / 100);
    const auto minimum = Java::JavaObject::CallStatic<std::int32_t>(
        kTrackClass, "getMinBufferSize", std::int32_t{sampleRate}, kChannelOutStereo,
        kEncodingPcmFloat);
    if (minimum <= 0)
        throw std::runtime_error("AudioTrack: the device cannot play float stereo at " +
                                 std::to_string(sampleRate) + " Hz (getMinBufferSize gave " +
                                 std::to_string(minimum) + ")");
    const std::int32_t bytes = std::max<std::int32_t>(
        minimum, kBufferedBlocks * blockFrames * 2 * static_cast<std::int32_t>(sizeof(float)));
    Java::JavaObject made(kTrackClass, kStreamMusic, std::int32_t{sampleRate}, kChannelOutStereo,
                          kEncodingPcmFloat, bytes, kModeStream);
    // AudioTrack's constructor can return an object that is not initialised, so the state is
    // checked before play, and a failed track is released here because Close would not know of it.
    if (made.Call<std::int32_t>("getState") != kStateInitialized) {
        made.Call("release");
        throw std::runtime_error("AudioTrack: the track did not initialise");
    }
    made.Call("play");
    track = made;
    // Both the track and the flag are set before the thread starts: run reads the handle at once,
    // and a flag still false would end its loop before the first block.
    running.store(true, std::memory_order_release);
    thread = std::thread([this] { run(); });
}

void AudioTrackAudioOutput::Close() {
    running.store(false, std::memory_order_release);
    if (thread.joinable())
        thread.join();
    if (track) {
        // The member is emptied before the Java calls, so if one of them throws, a later Close
        // finds no track and does not repeat them.
        Java::JavaObject closing = std::move(track);
        track = nullptr;
        closing.Call("stop");
        closing.Call("release");
    }
}

void AudioTrackAudioOutput::run() {
    pthread_setname_np(pthread_self(), "vantrel-audio");  // the name the VM gives the thread
    JNIEnv* env = nullptr;
    try {
        env = Java::CurrentEnv();
    } catch (const std::exception& e) {
        ReportFailure(std::string("cannot attach the audio thread: ") + e.what());
        return;
    }
    // This handle is borrowed from the member and stays valid because Close joins this thread
    // before moving the track out.
    const jobject trackRef = track.Handle();
    jclass trackClass = env->GetObjectClass(trackRef);
    const jmethodID write = env->GetMethodID(trackClass, "write", "([FIII)I");
    if (!write) {
        ReportFailure("AudioTrack.write(float[], int, int, int) is missing: " + takeException(env));
        env->DeleteLocalRef(trackClass);
        return;
    }
    jmethodID underrunCount = env->GetMethodID(trackClass, "getUnderrunCount", "()I");
    // A failed GetMethodID leaves an exception pending, which must be cleared before the JNI calls
    // that follow; the null id then switches the polling off.
    if (!underrunCount)
        env->ExceptionClear();  // before Android 7: no count
    env->DeleteLocalRef(trackClass);

    const jint samples = 2 * blockFrames;
    jfloatArray local = env->NewFloatArray(samples);
    if (!local) {
        ReportFailure("cannot make the audio thread's buffer: " + takeException(env));
        return;
    }
    auto array = static_cast<jfloatArray>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::vector<float> block(static_cast<std::size_t>(samples));
    jint underrunsSeen = 0;
    for (int blocks = 0; running.load(std::memory_order_acquire); ++blocks) {
        Fill(block.data(), static_cast<std::size_t>(blockFrames));
        env->SetFloatArrayRegion(array, 0, samples, block.data());
        jint offset = 0;
        // A write may take only part of the block. The offset counts floats, not frames: after 400
        // of 960 are taken, the next call offers 560 from offset 400. Checking the flag here lets
        // Close end the thread between partial writes.
        while (offset < samples && running.load(std::memory_order_acquire)) {
            const jint written = env->CallIntMethod(trackRef, write, array, offset,
                                                    samples - offset, kWriteBlocking);
            if (env->ExceptionCheck()) {
                ReportFailure("AudioTrack.write threw " + takeException(env));
                running.store(false, std::memory_order_release);
                break;
            }
            if (written < 0) {
                ReportFailure("AudioTrack.write returned " + std::to_string(written));
                running.store(false, std::memory_order_release);
                break;
            }
            if (written == 0) {  // the track is not playing: drop the block, keep the pace
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                break;
            }
            offset += written;
        }
        if (underrunCount && blocks % kUnderrunPollBlocks == 0) {
            const jint count = env->CallIntMethod(trackRef, underrunCount);
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (count > underrunsSeen) {
                // The track's count is a running total, so only the growth is passed on: 2 seen
                // before and 5 now adds 3.
                CountUnderruns(static_cast<std::uint64_t>(count - underrunsSeen));
                underrunsSeen = count;
            }
        }
    }
    env->DeleteGlobalRef(array);
}

}  // namespace Vantrel::Engine
