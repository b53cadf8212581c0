/*
 * Adds the component to the mixer's listener list in Awake and removes it in OnDestroy, because
 * the mixer holds a plain pointer.
 */
#include "vantrel/engine/audio/AudioListener.h"

#include "vantrel/engine/audio/AudioMixer.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"

namespace Vantrel::Engine {

void AudioListener::Awake() {
    GetSceneObject().GetRuntime().Audio().addListener(this);
}

void AudioListener::OnDestroy() {
    GetSceneObject().GetRuntime().Audio().removeListener(this);
}

}  // namespace Vantrel::Engine
