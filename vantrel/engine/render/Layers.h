#pragma once
/// @class Vantrel::Engine::Layers
/// Layers: the 32 layers a scene object can be on, by index, and the names the project gives
/// them. A layer mask is a 32-bit set with bit i for layer i. The runtime owns one table; the
/// built-in names are those of layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
/// 4 "Water" and 5 "UI", and a scene defines the others it needs.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Vantrel::Engine {

class Layers {
public:
    /// How many layers there are (0..31).
    static constexpr int Count = 32;

    Layers();
    Layers(const Layers&) = delete;
    Layers& operator=(const Layers&) = delete;

    /// Names a layer (an empty name leaves it unnamed). Throws std::out_of_range for an index
    /// outside 0..31 and std::invalid_argument when another layer has that name already.
    void Define(int layer, std::string name);

    /// The layer with that name, or -1.
    int NameToLayer(std::string_view name) const;
    /// The name of a layer, empty when it has none; std::out_of_range outside 0..31.
    const std::string& LayerToName(int layer) const;

    /// The mask of the named layers; a name no layer has adds nothing.
    std::int32_t GetMask(std::initializer_list<std::string_view> names) const;
    /// The mask of one layer; std::out_of_range outside 0..31.
    static std::int32_t MaskOf(int layer);

    static constexpr std::int32_t Everything = -1;  ///< the mask of every layer
    static constexpr std::int32_t Nothing = 0;      ///< the mask of no layer

private:
    std::array<std::string, Count> names;
};

}  // namespace Vantrel::Engine
