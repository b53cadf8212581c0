/*
 * Adds the listener to the runtime's audio object in Awake and removes it again in OnDestroy.
 */
#include "engine/AudioListener.h"

#include "engine/AudioMixer.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace Vantrel::Engine {

void AudioListener::Awake() {
    GetSceneObject().GetRuntime().Audio().addListener(this);
}

void AudioListener::OnDestroy() {
    GetSceneObject().GetRuntime().Audio().removeListener(this);
}

}  // namespace Vantrel::Engine
