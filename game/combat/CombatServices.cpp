/*
 * Forwards the combat kit's requests to the camera shaker, audio player, runtime or hero lookup
 * found at the moment of the call. The only state kept here is the installed hero lookup, shared
 * by all callers.
 */
#include "game/combat/CombatServices.h"

#include "engine/core/Runtime.h"
#include "game/flow/Tags.h"

namespace game::CombatServices {

namespace {
// The function-local static is built on first use, so a lookup can be installed during static
// initialisation whatever the order of the source files.
HeroLookup& _Lookup() {
  static HeroLookup lookup;
  return lookup;
}
}  // namespace

void ShakeSmooth() {
  if (auto* s = ServiceLink<ICameraShaker>::Get()) s->ShakeVerticalCameraSmooth();
}
void ShakeMedium() {
  if (auto* s = ServiceLink<ICameraShaker>::Get()) s->ShakeVerticalCameraMedium();
}
void ShakeHeavy() {
  if (auto* s = ServiceLink<ICameraShaker>::Get()) s->ShakeVerticalCameraHeavy();
}

void PlaySfx(const engine::AudioClipHandle& clip) {
  if (!clip) return;
  if (auto* p = ServiceLink<ISfxPlayer>::Get()) p->PlaySfx(clip);
}

engine::GameObject* Spawn(const std::string& templatePath, engine::Vec3 position) {
  if (templatePath.empty()) return nullptr;
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  return rt ? rt->Instantiate(templatePath, position, {}) : nullptr;
}

void SetHeroLookup(HeroLookup lookup) { _Lookup() = std::move(lookup); }

engine::GameObject* FindHero() {
  // An installed lookup has the last word: when it returns null, the tag search is not tried.
  if (auto& l = _Lookup()) return l();
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  return rt ? rt->FindWithTag(Tags::Player) : nullptr;
}

}  // namespace game::CombatServices
