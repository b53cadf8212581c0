#pragma once
/// @class Vantrel::Engine::Screen
/// Screen: the size of the display in pixels and its safe area (the part not covered by
/// cut-outs or rounded corners), origin at the bottom-left. The host sets both from the
/// device (tests set them directly); the runtime owns one.

#include "vantrel/engine/render/Rect.h"

namespace Vantrel::Engine {

class Screen {
public:
    /// The width before the host sets one, in pixels.
    static constexpr int DefaultWidth = 1080;
    /// The height before the host sets one, in pixels.
    static constexpr int DefaultHeight = 1920;

    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// The display's width in pixels.
    int Width() const { return width; }
    /// The display's height in pixels.
    int Height() const { return height; }
    /// Throws std::invalid_argument unless both are positive.
    void SetSize(int widthPixels, int heightPixels);

    /// The whole screen until the host sets one.
    Rect SafeArea() const;
    /// Throws std::invalid_argument for a negative or non-finite component.
    void SetSafeArea(const Rect& area);
    /// Back to following the whole screen.
    void ResetSafeArea() { safeAreaSet = false; }

private:
    int width = DefaultWidth;
    int height = DefaultHeight;
    bool safeAreaSet = false;
    Rect safeArea;
};

}  // namespace Vantrel::Engine
