#pragma once
/// @class Vantrel::Audio
/// Audio: the numbers by which the game names its music tracks and sound effects. No member
/// is named in this app: a BGM value is an index into AudioConfig's BGM list, an SE value an
/// index into its SE list, and the game passes the numbers it needs (Audio::BGM{2}).

#include <cstdint>

namespace Vantrel {

class Audio {
public:
    /// A music track: an index into AudioConfig's BGM list.
    enum class BGM : std::int32_t {};
    /// A sound effect: an index into AudioConfig's SE list.
    enum class SE : std::int32_t {};
};

}  // namespace Vantrel
