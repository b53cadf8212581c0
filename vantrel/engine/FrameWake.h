#pragma once
// FrameWake: when something in the runtime next needs a frame, for a host that skips idle
// frames (Runtime::SkipIdleFrames). A frame is due once its real-time clock has reached
// `realTime`, or its game-time clock `gameTime` (both within the slack routine waits use).
// Waking early costs a frame and changes nothing; waking late would change what the game
// does, so whatever cannot tell asks for every frame.

#include <algorithm>
#include <limits>

namespace Vantrel::Engine {

struct FrameWake {
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    double realTime = kNever;
    double gameTime = kNever;

    static constexpr FrameWake EveryFrame() { return {-kNever, -kNever}; }
    // Nothing until something else wakes the runtime (a routine, a posted action, the host).
    static constexpr FrameWake Never() { return {}; }
    static constexpr FrameWake AtRealTime(double t) { return {t, kNever}; }
    static constexpr FrameWake AtGameTime(double t) { return {kNever, t}; }

    constexpr bool IsEveryFrame() const { return realTime == -kNever || gameTime == -kNever; }
    constexpr bool IsNever() const { return realTime == kNever && gameTime == kNever; }
    // The sooner of the two, clock by clock.
    constexpr FrameWake Sooner(const FrameWake& other) const {
        return {std::min(realTime, other.realTime), std::min(gameTime, other.gameTime)};
    }
};

}  // namespace Vantrel::Engine
