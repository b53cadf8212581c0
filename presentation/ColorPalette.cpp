/*
 * Hands out random stage colours so that no two in a row look the same, as long as the list holds
 * a different one. StageColor draws through randomColor, compares with sameColor and remembers its
 * answer for the next call.
 */
#include "presentation/ColorPalette.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/EngineLog.h"
#include "engine/Random.h"

namespace Vantrel {
namespace {

// A uniformly random element: the list helpers' Random, with its contract (no draw for a
// single element, "List is Empty" for none).
const Engine::Color& randomColor(const std::vector<Engine::Color>& colors) {
    if (colors.empty()) {
        throw std::out_of_range("List is Empty");
    }
    if (colors.size() == 1) {
        return colors.front();
    }
    return colors[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(colors.size())))];
}

bool sameColor(const Engine::Color& a, const Engine::Color& b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    // Squared distance against a squared tolerance saves the root; alpha counts too. One 8-bit
    // step, 1/255, squares to about 0.000015, far above 0.0000000001, so it counts as different.
    return dr * dr + dg * dg + db * db + da * da < 0.00001f * 0.00001f;
}

}  // namespace

ColorPalette::ColorPalette(std::vector<Engine::Color> stageColors)
    : _stageColors(std::move(stageColors)) {}

Engine::Color ColorPalette::StageColor() {
    Engine::Color picked = randomColor(_stageColors);
    if (_lastStageColor) {
        const Engine::Color last = *_lastStageColor;
        const bool anotherExists =
            std::any_of(_stageColors.begin(), _stageColors.end(),
                        [&](const Engine::Color& c) { return !sameColor(c, last); });
        // Keeps the loop below finite: with red, red and last red, no redraw could ever differ.
        if (!anotherExists) {
            Engine::EngineLog::Warning(
                "ColorPalette: every stage colour equals the one handed out last; it is handed "
                "out again (the palette needs two different colours)");
        } else {
            // Redrawing the whole list leaves the remaining entries equally likely.
            while (sameColor(picked, last)) {
                picked = randomColor(_stageColors);
            }
        }
    }
    _lastStageColor = picked;
    return picked;
}

}  // namespace Vantrel
