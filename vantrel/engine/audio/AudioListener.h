#pragma once
/// @class Vantrel::Engine::AudioListener
/// AudioListener: the component that hears the app's sound. The mix reaches the output only
/// while at least one listener is active and enabled; without one the output gets silence,
/// and sources still advance.

#include "vantrel/engine/scene/Behaviour.h"

namespace Vantrel::Engine {

class AudioListener final : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    /// Never: there is no Update.
    FrameWake NextWake() override { return FrameWake::Never(); }
};

}  // namespace Vantrel::Engine
