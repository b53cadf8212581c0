/*
 * Turns the screen's safe area from pixels into anchor fractions for a panel. Update keeps the
 * last area it saw and goes on to ApplySafeArea only when the new one differs, so frames without a
 * change leave the anchors alone.
 */
#include "vantrel/presentation/SafeAreaFitter.h"

#include <utility>

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/engine/render/Screen.h"

namespace Vantrel {

SafeAreaFitter::SafeAreaFitter(Engine::Ref<Engine::LayoutRect> content)
    : safeAreaContent(std::move(content)) {}

void SafeAreaFitter::Update() {
    const Engine::Rect safeArea = GetSceneObject().GetRuntime().GetScreen().SafeArea();
    if (safeArea == lastSafeArea) {
        return;
    }
    lastSafeArea = safeArea;
    ApplySafeArea(safeArea, ScreenRect());
}

Engine::Rect SafeAreaFitter::ScreenRect() const {
    const Engine::Screen& screen = GetSceneObject().GetRuntime().GetScreen();
    return Engine::Rect{0, 0, static_cast<float>(screen.Width()),
                        static_cast<float>(screen.Height())};
}

void SafeAreaFitter::ApplySafeArea(const Engine::Rect& safeArea, const Engine::Rect& screenRect) {
    Engine::LayoutRect* content = safeAreaContent.Get();
    if (!content) {
        throw Engine::MissingObjectError("SafeAreaFitter on '" + GetSceneObject().Name() +
                                         "': the safe-area panel is missing");
    }
    // On a screen of 1000 by 2000, a safe area at (0, 100) sized 1000 by 1800 gives a minimum of
    // (0, 0.05) and a maximum of (1, 0.95).
    content->SetAnchorMin({safeArea.x / screenRect.width, safeArea.y / screenRect.height});
    content->SetAnchorMax({(safeArea.x + safeArea.width) / screenRect.width,
                           (safeArea.y + safeArea.height) / screenRect.height});
}

}  // namespace Vantrel
