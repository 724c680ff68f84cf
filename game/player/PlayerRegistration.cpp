// The hero's template fields, its part of the state dump, and the touch controls' link to
// the game flow.
#include "engine/content/Registry.h"
#include "engine/core/StateDump.h"
#include "game/player/JoysticksUIController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerServices.h"
#include "game/player/SwordController.h"

namespace game {
namespace {

// The template names an object while the hero's field holds an interface, so the object is
// resolved first and its IPowerUpOwner component is then looked up on it. Null or an empty string
// clears the reference and counts as success. On failure the result is false and the hero keeps
// its previous reference. err must not be null, since it is written through directly.
bool ReadPowerUpOwner(PlayerController& hero, const engine::Json& j, engine::FieldContext& ctx, std::string* err) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    hero.powerUpHolderController.Reset();
    return true;
  }
  engine::GameObject* go = ctx.ResolveObject(j, err);
  if (!go) return false;
  auto* owner = go->GetComponent<IPowerUpOwner>();
  if (!owner) return *err = "object " + ctx.DescribeObject(go) + " has no power-up owner", false;
  hero.powerUpHolderController = RefTo(owner);
  return true;
}

// On touch devices the controls are built when first wanted; elsewhere only an existing
// overlay is handed out, so a desktop game over builds nothing.
const bool kTouchLink = [] {
  // This initializer runs during static initialization, so it only stores a lambda. The runtime is
  // looked up when the lambda is called, and a null result means there are no controls.
  ServiceLink<ITouchControls>::Set([]() -> ITouchControls* {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    // The search comes before the platform test, so an overlay already in a scene is handed out on
    // every platform.
    if (ITouchControls* existing = rt->FindObjectOfType<ITouchControls>()) return existing;
    GameManager* gm = hero::Manager();
    // Without a game manager the platform is unknown, and nothing is built.
    if (gm && gm->platformId == PlatformId::Android) return JoysticksUIController::instance();
    return nullptr;
  });
  return true;
}();

// The constant's value is not read; its initializer exists to register the provider. The hero is
// searched for at each dump, and with none in the scene the "hero" key is left out instead of
// being written as null.
const bool kHeroDump = [] {
  engine::StateDump::AddProvider("hero", [](engine::Runtime& rt, nlohmann::ordered_json& out) {
    PlayerController* hero = rt.FindObjectOfType<PlayerController>();
    if (!hero) return;
    const engine::Vec3 p = hero->transform().position();
    const engine::Vec2 v = hero->_rigidbody2d ? hero->_rigidbody2d->velocity() : engine::Vec2{};
    nlohmann::ordered_json h;
    h["position"] = {p.x, p.y};
    h["velocity"] = {v.x, v.y};
    // Facing is the turn about the Y axis as an Euler angle, not a left or right flag.
    h["facing"] = hero->transform().eulerAngles().y;
    h["health"] = hero->health;
    h["gold"] = hero->gold();
    h["level"] = hero->heroLevel;
    h["xp"] = hero->xpPoints;
    h["isFalling"] = hero->isFalling;
    h["playerIsRolling"] = hero->playerIsRolling;
    h["isAttacking"] = hero->isAttacking;
    h["died"] = hero->died;
    out["hero"] = std::move(h);
  });
  return true;
}();

}  // namespace
}  // namespace game

// PlayerPlacement exposes no template fields; the cast to void uses r so that the empty body
// raises no unused-parameter warning.
ENGINE_REGISTER_COMPONENT(game::PlayerPlacement, "PlayerPlacement", (void)r;)

ENGINE_REGISTER_COMPONENT(game::PlayerController, "PlayerController",
  using P = game::PlayerController;
  r.Field("groundChecker", &P::groundChecker);
  r.Field("shadowObj", &P::shadowObj);
  r.Field("preFallChecker1", &P::preFallChecker1);
  r.Field("preFallChecker2", &P::preFallChecker2);
  r.Field("darkSmokeAnimator", &P::darkSmokeAnimator);
  r.Field("dashAnimator", &P::dashAnimator);
  r.Field("delayCanUseDash", &P::delayCanUseDash);
  r.Field("animatorController", &P::animatorController);
  r.Field("moveSpeed", &P::moveSpeed);
  r.Field("safeSpotEnemyClearance", &P::safeSpotEnemyClearance);
  r.Field("downBlockChecker", &P::downBlockChecker);
  r.Field("upBlockChecker", &P::upBlockChecker);
  r.Field("rightBlockChecker", &P::rightBlockChecker);
  r.Field("leftBlockChecker", &P::leftBlockChecker);
  r.Field("dashSfx", &P::dashSfx);
  r.Field("spriteHolder", &P::spriteHolder);
  r.Field("destructableChecker", &P::destructableChecker);
  r.Field("dashDuration", &P::dashDuration);
  r.Field("dashSpeedAttack", &P::dashSpeedAttack);
  r.Field("levelUpEffect", &P::levelUpEffect);
  r.Setter("powerUpHolderController", game::ReadPowerUpOwner);
  r.Field("swordController", &P::swordController);
  r.Field("health", &P::health);
  r.Field("heroLevel", &P::heroLevel);
  r.Field("alphaBlinkEffect", &P::alphaBlinkEffect);
  r.Field("damageFeedbackEffect", &P::damageFeedbackEffect);
  r.Field("canAttack", &P::canAttack);
  r.Field("attackDuration", &P::attackDuration);
  r.Field("fireSword", &P::fireSword);
  r.Field("attackVoiceSfx", &P::attackVoiceSfx);
  r.Field("damageVoiceSfx", &P::damageVoiceSfx);
  r.Field("campanaSfx", &P::campanaSfx);
  r.Field("attackSfx", &P::attackSfx);
  r.Field("levelUpSfx", &P::levelUpSfx);
  r.Field("dieEffect", &P::dieEffect);)
