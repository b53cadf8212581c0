#pragma once
/// @class Vantrel::ColorPalette
/// ColorPalette: the authored stage colours of a game (a data asset handed in by a scene, or
/// loaded by name), handing out a random one that differs from the one it gave last, so
/// consecutive stages never share a colour.

#include <optional>
#include <vector>

#include "vantrel/engine/render/Color.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

class ColorPalette {
public:
    ColorPalette() = default;
    /// A palette of the given colours.
    explicit ColorPalette(std::vector<Engine::Color> stageColors);

    /// The colours, as authored.
    const std::vector<Engine::Color>& StageColors() const { return _stageColors; }

    /// A uniformly random stage colour other than the last one handed out (colours closer
    /// than 0.00001 count as the same). Throws std::out_of_range("List is Empty") for an
    /// empty palette. When every colour is the last one, that colour comes again, with a
    /// warning in the engine log: the palette needs two different colours.
    Engine::Color StageColor();

    VANTREL_RECORD(ColorPalette, _stageColors);

private:
    std::vector<Engine::Color> _stageColors;
    std::optional<Engine::Color> _lastStageColor;  // not authored: starts empty on every load
};

}  // namespace Vantrel
