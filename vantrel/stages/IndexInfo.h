#pragma once
/// @class Vantrel::IndexInfo
/// IndexInfo: the world/level/stage address of a stage, ordered by world, then level, then
/// stage. A plain value; a new one is the first stage's address and is filled through its
/// setters.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

class IndexInfo {
public:
    /// The address of the first stage.
    static const IndexInfo Zero;

    constexpr IndexInfo() = default;

    /// The world, the outermost part of the address.
    constexpr std::int32_t World() const { return _world; }
    constexpr void SetWorld(std::int32_t value) { _world = value; }  ///< sets the world
    constexpr std::int32_t Level() const { return _level; }          ///< the level within the world
    constexpr void SetLevel(std::int32_t value) { _level = value; }  ///< sets the level
    constexpr std::int32_t Stage() const { return _stage; }          ///< the stage within the level
    constexpr void SetStage(std::int32_t value) { _stage = value; }  ///< sets the stage

    /// Whether both name the same stage.
    constexpr bool Equals(const IndexInfo& other) const { return *this == other; }

    /// The stored progress and the hash containers of the game rely on this exact value.
    constexpr std::int32_t GetHashCode() const {
        // Unsigned arithmetic keeps the low 32 bits of each product without overflow.
        std::uint32_t hash = static_cast<std::uint32_t>(_world) * 397u;
        hash ^= static_cast<std::uint32_t>(_level);
        hash *= 397u;
        hash ^= static_cast<std::uint32_t>(_stage);
        return static_cast<std::int32_t>(hash);
    }

    /// "World: 1, Level: 2, Stage: 3".
    std::string ToString() const;

    /// -1, 0 or 1: whether this address comes before, is, or comes after `other`.
    constexpr int CompareTo(const IndexInfo& other) const {
        const auto order = *this <=> other;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }

    /// Lexicographic over the fields in declaration order: world, level, stage.
    friend constexpr bool operator==(const IndexInfo&, const IndexInfo&) = default;
    friend constexpr std::strong_ordering operator<=>(const IndexInfo&, const IndexInfo&) = default;

private:
    std::int32_t _world = 0;
    std::int32_t _level = 0;
    std::int32_t _stage = 0;

public:
    VANTREL_RECORD(IndexInfo, _world, _level, _stage);
};

inline constexpr IndexInfo IndexInfo::Zero{};

std::ostream& operator<<(std::ostream& out, const IndexInfo& indexInfo);

}  // namespace Vantrel

/// Hashes an address by its GetHashCode.
template <>
struct std::hash<Vantrel::IndexInfo> {
    /// The address's GetHashCode, widened.
    std::size_t operator()(const Vantrel::IndexInfo& indexInfo) const noexcept {
        return static_cast<std::uint32_t>(indexInfo.GetHashCode());
    }
};
