#pragma once
/// @class Vantrel::Engine::PointerDragReceiver
/// PointerDragReceiver: what a Behaviour implements to hear the pointer drag its scene object.
/// A press on the object's BoxCollider (hit through the main camera) starts a drag; from that
/// frame until the frame of the release the receiver hears OnPointerDrag once per frame,
/// before Update. OnPointerDown comes first on the press frame, OnPointerUp on the release.

namespace Vantrel::Engine {

class PointerDragReceiver {
public:
    virtual ~PointerDragReceiver() = default;
    /// The press on the object, once, on the press frame.
    virtual void OnPointerDown() {}
    /// Every frame of the drag, from the press frame to the release frame.
    virtual void OnPointerDrag() {}
    /// The release, once, on the release frame.
    virtual void OnPointerUp() {}
};

}  // namespace Vantrel::Engine
