/*
 * Attaches a click handler to the Button on the same object during Awake. Each click is counted,
 * then plays the sound and emits the burst, skipping whichever object or component is absent.
 */
#include "engine/demo/DemoSoundButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"

namespace engine {

void DemoSoundButton::Awake() {
  if (auto* b = GetComponent<Button>()) {
    // The listener captures a Ref and tests it on every call, so a click arriving after this
    // component is gone does nothing.
    Ref<DemoSoundButton> self = this;
    b->AddListener([self] {
      if (DemoSoundButton* s = self.Get()) s->OnClick();
    });
  }
}

void DemoSoundButton::OnClick() {
  ++clicks;
  if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(sound, volumeScale);
  if (GameObject* go = gameObject()->runtime().Find(burstName))
    if (auto* ps = go->GetComponent<ParticleSystem>()) {
      if (!ps->isPlaying()) ps->Play();
      ps->Emit(burstCount);
    }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::DemoSoundButton, "Demo.SoundButton",
  r.Field("sound", &engine::DemoSoundButton::sound);
  r.Field("volumeScale", &engine::DemoSoundButton::volumeScale);
  r.Field("burstName", &engine::DemoSoundButton::burstName);
  r.Field("burstCount", &engine::DemoSoundButton::burstCount);)
