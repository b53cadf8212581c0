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
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
};

}  // namespace Vantrel::Engine
