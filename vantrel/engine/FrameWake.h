#pragma once
/// @file
/// FrameWake: when something in the runtime next needs a frame, for a host that skips idle
/// frames (Runtime::SkipIdleFrames).

#include <algorithm>
#include <limits>

namespace Vantrel::Engine {

/// When the next frame is due: once the runtime's real-time clock has reached `realTime`, or
/// its game-time clock `gameTime` (both within the slack routine waits use). Waking early
/// costs a frame and changes nothing; waking late would change what the game does, so
/// whatever cannot tell asks for every frame.
struct FrameWake {
    /// The time of a clock that never wakes the runtime.
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    double realTime = kNever;  ///< Due once the real-time clock reaches it.
    double gameTime = kNever;  ///< Due once the game-time clock reaches it.

    /// Every frame is due (the safe answer).
    static constexpr FrameWake EveryFrame() { return {-kNever, -kNever}; }
    /// Nothing until something else wakes the runtime (a routine, a posted action, the host).
    static constexpr FrameWake Never() { return {}; }
    /// Due once the real-time clock reaches `t`.
    static constexpr FrameWake AtRealTime(double t) { return {t, kNever}; }
    /// Due once the game-time clock reaches `t`.
    static constexpr FrameWake AtGameTime(double t) { return {kNever, t}; }

    /// Whether every frame is due.
    constexpr bool IsEveryFrame() const { return realTime == -kNever || gameTime == -kNever; }
    /// Whether nothing is due on either clock.
    constexpr bool IsNever() const { return realTime == kNever && gameTime == kNever; }
    /// The sooner of the two, clock by clock.
    constexpr FrameWake Sooner(const FrameWake& other) const {
        return {std::min(realTime, other.realTime), std::min(gameTime, other.gameTime)};
    }
};

}  // namespace Vantrel::Engine
