#pragma once
// DamageFeedbackEffect: how a character shows it was hit. Without a damage material it
// drives the sprite shader's "_FlashAmount" (a 0.3 s flash, a timed flicker, or an endless
// flicker the caller stops); with one it swaps every renderer of the object and its
// children to damage materials and back. Swap materials for renderers other than sprites
// are per-texture copies shared by every instance.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class DamageFeedbackEffect : public engine::Component {
  ENGINE_CLASS(DamageFeedbackEffect)

 public:
  using RendererMaterials = std::vector<std::pair<engine::Ref<engine::Renderer>, engine::MaterialHandle>>;

  float blinkSpeed = 10;  // radians per second of the flicker wave
  float maxAmount = 1;    // scale of the timed flicker's wave
  float minAmount = 0.5f;  // held while the wave is negative
  engine::Ref<engine::Renderer> renderer;
  engine::MaterialHandle _shieldMaterial;  // kept for the template layout; unused
  engine::MaterialHandle _damageMaterial;
  RendererMaterials _defaultMaterials;
  RendererMaterials _damageMaterials;
  std::vector<engine::Ref<engine::Renderer>> _rendereres;
  engine::RoutineHandle _blinkRoutine;
  bool _blinking = false;
  bool playBlinkEffect = false;

  void PlayDamageEffect();
  void PlayBlinkDamageEffect();
  // Ignored while a flicker runs.
  void PlayBlinkDamageEffect(float time);
  void StopBlinkDamageEffect();
  void Blink(float waitSeconds, float blinkSeconds);
  void SetMaterial(engine::MaterialHandle material);
  void ActivateShield(engine::Color) {}
  void DesactivateShield() {}

  // Number of damage-material copies currently shared between instances (for tests/tools).
  static size_t SharedCopyCount();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void _BuildDamageMaterials();
  void _Apply();
  void _Restore();
  void _SetFlash(float amount);
  float _Wave() const;
  engine::Routine _EndlessFlicker();
  engine::Routine _TimedFlicker(float time);
  engine::Routine _TimedSwap(float time);
  engine::Routine _Flash();
  engine::Routine _Blink(float waitSeconds, float blinkSeconds);
};

}  // namespace game
