/*
 * Picks random stage colours by drawing again until the result differs from the remembered one.
 */
#include "vantrel/presentation/ColorPalette.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "vantrel/core/ListExtensions.h"
#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel {
namespace {

// Compares squared distance over all four channels, alpha included, which avoids a square root. A
// red difference of 0.00002 alone gives 4e-10, above the 1e-10 limit, so the colours differ.
bool sameColor(const Engine::Color& a, const Engine::Color& b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 0.00001f * 0.00001f;
}

}  // namespace

ColorPalette::ColorPalette(std::vector<Engine::Color> stageColors)
    : _stageColors(std::move(stageColors)) {}

Engine::Color ColorPalette::StageColor() {
    Engine::Color picked = ListExtensions::Random(_stageColors);
    if (_lastStageColor) {
        const Engine::Color last = *_lastStageColor;
        // Guards the redraw loop below, which could never end if every entry matched the last
        // colour, as in a one-colour palette.
        const bool anotherExists =
            std::any_of(_stageColors.begin(), _stageColors.end(),
                        [&](const Engine::Color& c) { return !sameColor(c, last); });
        if (!anotherExists) {
            Engine::EngineLog::Warning(
                "ColorPalette: every stage colour equals the one handed out last; it is handed "
                "out again (the palette needs two different colours)");
        } else {
            while (sameColor(picked, last)) {
                picked = ListExtensions::Random(_stageColors);
            }
        }
    }
    _lastStageColor = picked;
    return picked;
}

}  // namespace Vantrel
