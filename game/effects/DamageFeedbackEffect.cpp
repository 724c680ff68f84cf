/*
 * Shows damage in one of two ways. With a _damageMaterial, it swaps the shared materials of the
 * renderers collected in Start and later puts the originals back; without one, it drives
 * "_FlashAmount" on the object's own renderer. Start must record the originals before the first
 * swap, because _Restore puts back just what Start saw. _blinking marks swapped materials, while
 * playBlinkEffect keeps the endless flicker running and refuses a second timed blink.
 */
#include "game/effects/DamageFeedbackEffect.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using engine::MaterialHandle;
using engine::Renderer;

namespace {
// Texture -> its damage-material copy. Weak, so a copy lives exactly as long as some
// instance shows it; the texture key cannot be reused meanwhile since the copy holds it.
std::map<const engine::Texture*, std::weak_ptr<engine::Material>>& Cache() {
  static std::map<const engine::Texture*, std::weak_ptr<engine::Material>> cache;
  return cache;
}
}  // namespace

size_t DamageFeedbackEffect::SharedCopyCount() {
  size_t n = 0;
  for (auto& [tex, m] : Cache()) n += m.expired() ? 0 : 1;
  return n;
}

void DamageFeedbackEffect::Awake() { renderer = GetComponent<Renderer>(); }

void DamageFeedbackEffect::Start() {
  _rendereres.clear();
  _defaultMaterials.clear();
  for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
    _rendereres.emplace_back(r);
    _defaultMaterials.emplace_back(r, r->sharedMaterial());
  }
  _BuildDamageMaterials();
}

void DamageFeedbackEffect::OnDestroy() {
  // Renderers can outlive this component, and without this they would keep the damage material.
  if (_blinking) _Restore();
}

void DamageFeedbackEffect::SetMaterial(MaterialHandle material) {
  // The same handle needs no rebuild. Before Start there are no recorded renderers, so the lists
  // stay empty until Start builds them.
  if (material == _damageMaterial) return;
  _damageMaterial = std::move(material);
  _BuildDamageMaterials();
}

void DamageFeedbackEffect::_BuildDamageMaterials() {
  if (!_damageMaterial) return;
  Cache().clear();
  _damageMaterials.clear();
  for (auto& [ref, original] : _defaultMaterials) {
    Renderer* r = ref.Get();
    if (!r) continue;
    // Sprites share the damage material itself; other renderers get a copy that carries their own
    // texture.
    if (dynamic_cast<engine::SpriteRenderer*>(r)) {
      _damageMaterials.emplace_back(r, _damageMaterial);
      continue;
    }
    std::shared_ptr<engine::Texture> texture = original ? original->mainTexture : nullptr;
    // Renderers with the same texture share one copy: three meshes on two textures make two
    // copies. The cache holds a copy weakly, so the entry in _damageMaterials keeps it alive
    // between swaps.
    MaterialHandle copy = Cache()[texture.get()].lock();
    if (!copy) {
      copy = std::make_shared<engine::Material>(*_damageMaterial);
      copy->mainTexture = texture;
      Cache()[texture.get()] = copy;
    }
    _damageMaterials.emplace_back(r, copy);
  }
}

void DamageFeedbackEffect::_Apply() {
  _blinking = true;
  for (auto& [ref, m] : _damageMaterials)
    if (Renderer* r = ref.Get()) r->SetSharedMaterial(m);
}

void DamageFeedbackEffect::_Restore() {
  for (auto& [ref, m] : _defaultMaterials)
    if (Renderer* r = ref.Get()) r->SetSharedMaterial(m);
  _blinking = false;
}

void DamageFeedbackEffect::_SetFlash(float amount) {
  if (Renderer* r = renderer.Get()) r->material().SetFloat("_FlashAmount", amount);
}

float DamageFeedbackEffect::_Wave() const {
  return std::cos(static_cast<float>(gameObject()->runtime().time.time) * blinkSpeed);
}

void DamageFeedbackEffect::PlayDamageEffect() {
  if (_damageMaterial) StartRoutine(_TimedSwap(0.3f));
  else StartRoutine(_Flash());
}

void DamageFeedbackEffect::PlayBlinkDamageEffect() {
  if (_damageMaterial) {
    _Apply();
    return;
  }
  playBlinkEffect = true;
  // Ends earlier routines of this component, so repeated calls leave one endless flicker.
  StopAllRoutines();
  StartRoutine(_EndlessFlicker());
}

void DamageFeedbackEffect::PlayBlinkDamageEffect(float time) {
  // A blink in progress is not extended; the flag goes down when a timed one ends.
  if (playBlinkEffect) return;
  playBlinkEffect = true;
  if (_damageMaterial) StartRoutine(_TimedSwap(time));
  else StartRoutine(_TimedFlicker(time));
}

void DamageFeedbackEffect::StopBlinkDamageEffect() {
  if (_damageMaterial) {
    _Restore();
    return;
  }
  playBlinkEffect = false;
  _SetFlash(0);
}

void DamageFeedbackEffect::Blink(float waitSeconds, float blinkSeconds) {
  // The renderer list is empty until Start has run, so an earlier call does nothing. A later call
  // replaces a blink that is still pending.
  if (_rendereres.empty() || !_damageMaterial) return;
  StopRoutine(_blinkRoutine);
  _blinkRoutine = StartRoutine(_Blink(waitSeconds, blinkSeconds));
}

engine::Routine DamageFeedbackEffect::_EndlessFlicker() {
  while (playBlinkEffect) {
    float w = _Wave();
    // The raw wave is used here; _TimedFlicker scales it by maxAmount first, so there a wave of
    // 0.6 with maxAmount 0.5 gives 0.3.
    _SetFlash(w < 0 ? minAmount : w);
    co_await engine::NextFrame();
  }
}

engine::Routine DamageFeedbackEffect::_TimedFlicker(float time) {
  float elapsed = 0;
  // A duration of 0 still gives one pass, and a negative one gives none.
  while (elapsed <= time) {
    float v = _Wave() * maxAmount;
    _SetFlash(v < 0 ? minAmount : v);
    float step = gameObject()->runtime().time.deltaTime;
    co_await engine::WaitForSeconds(step);
    elapsed += step;
  }
  StopBlinkDamageEffect();
}

engine::Routine DamageFeedbackEffect::_TimedSwap(float time) {
  _Apply();
  co_await engine::WaitForSeconds(time);
  _Restore();
  playBlinkEffect = false;
}

engine::Routine DamageFeedbackEffect::_Flash() {
  _SetFlash(1);
  co_await engine::WaitForSeconds(0.3f);
  _SetFlash(0);
}

engine::Routine DamageFeedbackEffect::_Blink(float waitSeconds, float blinkSeconds) {
  co_await engine::WaitForSeconds(waitSeconds);
  _Apply();
  co_await engine::WaitForSeconds(blinkSeconds);
  _Restore();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::DamageFeedbackEffect, "DamageFeedbackEffect",
  r.Field("blinkSpeed", &game::DamageFeedbackEffect::blinkSpeed);
  r.Field("maxAmount", &game::DamageFeedbackEffect::maxAmount);
  r.Field("minAmount", &game::DamageFeedbackEffect::minAmount);
  r.Field("_shieldMaterial", &game::DamageFeedbackEffect::_shieldMaterial);
  r.Field("_damageMaterial", &game::DamageFeedbackEffect::_damageMaterial);)
