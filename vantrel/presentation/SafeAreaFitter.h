#pragma once
/// @class Vantrel::SafeAreaFitter
/// SafeAreaFitter: keeps a UI panel spanning exactly the screen's safe area (the part free of
/// cut-outs and rounded corners). Every frame it compares the safe area with the one it last
/// applied and, when it has changed, sets the panel's anchors to that area as fractions of
/// the screen. Only the anchors change; the panel's offsets from them stay as authored.

#include "vantrel/engine/render/LayoutRect.h"
#include "vantrel/engine/render/Rect.h"
#include "vantrel/engine/scene/Behaviour.h"
#include "vantrel/engine/scene/Object.h"

namespace Vantrel {

class SafeAreaFitter : public Engine::Behaviour {
public:
    /// A fitter of `safeAreaContent` (may be empty: nothing is fitted).
    explicit SafeAreaFitter(Engine::Ref<Engine::LayoutRect> safeAreaContent = {});

    /// Sets the panel's anchors again when the safe area has changed since the last frame.
    void Update() override;

private:
    // The whole screen, in pixels.
    Engine::Rect ScreenRect() const;
    void ApplySafeArea(const Engine::Rect& safeArea, const Engine::Rect& screenRect);

    Engine::Ref<Engine::LayoutRect> safeAreaContent;
    Engine::Rect lastSafeArea;
};

}  // namespace Vantrel
