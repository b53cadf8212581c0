/*
 * Keeps the table of layer names and builds bit masks from layer indices or names. Define looks a
 * name up before storing it, so a non-empty name belongs to one layer at most and NameToLayer has
 * a single answer.
 */
#include "vantrel/engine/render/Layers.h"

#include <stdexcept>

namespace Vantrel::Engine {
namespace {

void requireLayerIndex(int layer, const char* where) {
    if (layer < 0 || layer >= Layers::Count) {
        throw std::out_of_range(std::string(where) + ": layer " + std::to_string(layer) +
                                " is outside 0.." + std::to_string(Layers::Count - 1));
    }
}

}  // namespace

Layers::Layers() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

void Layers::Define(int layer, std::string name) {
    requireLayerIndex(layer, "Layers::Define");
    // Several layers may be unnamed, so clearing a name skips the duplicate check. Giving a layer
    // the name it already has is accepted as well.
    if (!name.empty()) {
        const int existing = NameToLayer(name);
        if (existing >= 0 && existing != layer) {
            throw std::invalid_argument("Layers::Define: the name \"" + name +
                                        "\" is already layer " + std::to_string(existing));
        }
    }
    names[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them, layer 3 in a new table.
    if (name.empty())
        return -1;
    for (int i = 0; i < Count; ++i) {
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    requireLayerIndex(layer, "Layers::LayerToName");
    return names[static_cast<std::size_t>(layer)];
}

std::int32_t Layers::GetMask(std::initializer_list<std::string_view> layerNames) const {
    std::int32_t mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        // Unknown names must be dropped here, because MaskOf throws for -1.
        if (layer >= 0)
            mask |= MaskOf(layer);
    }
    return mask;
}

std::int32_t Layers::MaskOf(int layer) {
    requireLayerIndex(layer, "Layers::MaskOf");
    // The shift is unsigned because layer 31 lands on the sign bit.
    return static_cast<std::int32_t>(std::uint32_t{1} << layer);
}

}  // namespace Vantrel::Engine
