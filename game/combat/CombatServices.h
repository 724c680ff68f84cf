#pragma once
// What the combat kit asks of subsystems built elsewhere, without depending on their classes:
// camera shakes, sound effects, effect templates and the hero. Each is optional; a missing
// one skips its step.
//
//   The camera controller implements ICameraShaker (found in the scene), or installs an
//   accessor:   game::ServiceLink<game::ICameraShaker>::Set([] { return CameraController::instance(); });
//   The audio manager implements ISfxPlayer the same way.
//   The hero is the object tagged "Player" unless a lookup is installed with SetHeroLookup.
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class ICameraShaker {
 public:
  virtual ~ICameraShaker() = default;
  virtual void ShakeVerticalCameraSmooth() = 0;
  virtual void ShakeVerticalCameraMedium() = 0;
  virtual void ShakeVerticalCameraHeavy() = 0;
};

class ISfxPlayer {
 public:
  virtual ~ISfxPlayer() = default;
  virtual void PlaySfx(const engine::AudioClipHandle& clip) = 0;
};

namespace CombatServices {

void ShakeSmooth();
void ShakeMedium();
void ShakeHeavy();
// Nothing for no clip or without an audio player.
void PlaySfx(const engine::AudioClipHandle& clip);
// Instantiates an effect or projectile template at a world point with no rotation; null for
// an empty path (silently) or a template that cannot be built (the runtime logs it).
engine::GameObject* Spawn(const std::string& templatePath, engine::Vec3 position);

using HeroLookup = std::function<engine::GameObject*()>;
void SetHeroLookup(HeroLookup lookup);  // empty: back to the "Player" tag
engine::GameObject* FindHero();

}  // namespace CombatServices
}  // namespace game
