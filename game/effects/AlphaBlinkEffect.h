#pragma once
// AlphaBlinkEffect: flickers a sprite's or tile map's transparency (a hero recovering from a
// hit, a boss waking), shows or hides it at once, fades a sprite in and out for door
// passages, and sets the sprite's depth from its height so taller-placed things sort behind.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerRenderer.h"

namespace game {

class AlphaBlinkEffect : public engine::Component {
  ENGINE_CLASS(AlphaBlinkEffect)

 public:
  float maxAmount = 1;
  float minAmount = 0.5f;
  float blinkSpeed = 10;
  engine::Ref<engine::TileLayerRenderer> tilemapRenderer;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  bool activateAnimatorAsync = false;
  bool playBlinkEffect = false;
  float aliveDuration = 0.4f;
  bool autoActivate = false;
  engine::Color color = engine::Color::White();  // only its alpha changes
  float cameraZFactor = 0.24f;
  float fadeSpeed = 0;  // alpha per second
  bool fadeIn = false;   // kept for the template layout; unused
  bool fadeOut = false;  // kept for the template layout; unused
  bool setOnlyOnce = true;
  engine::Color initialColor = engine::Color::White();
  int multiplier = 0;
  float eulery = 0;
  float positionZ = 0;

  void PlayBlinkEffect();
  void PlayBlinkEffect(float duration);
  void StopBlinkEffect();
  void BecomeVisible();
  void BecomeInvisible();
  void PlayDamageEffect();
  void FadeIn();
  void FadeOut();
  void FadeOutAndDisable();
  bool ScreenIsShowing() const;

  // The fade sequences, for callers that wait for them.
  engine::Routine _FadeIn();
  engine::Routine _FadeOut();
  engine::Routine _FadeOutAndDisable();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void _SetAlpha(float alpha);
  void _PlaceDepth();
  void _AutoBlink();
  float _WaveAlpha() const;
  engine::Routine _EndlessBlink();
  engine::Routine _TimedBlink(float duration);
  engine::Routine _Hide(float seconds);
  engine::Routine _ActivateAnimatorLater();
  engine::SpriteRenderer* _Sprite();
  float _FadeStep() const;
};

}  // namespace game
