/*
 * Works out whether the hero is seen and which range bands reach him. The collection owns the
 * bands, and the controller copies weak references to them once, in Start. Each active physics
 * step then runs in a fixed order: the parent's facing, the sight test, the bands, the debug
 * drawing. The later steps read directionToPlayer and playerIsInEnemyVision as the sight test left
 * them. The controller in the nested namespace is separate: it measures the distance to whatever
 * its own probe touches.
 */
#include "game/ai/enemies/EnemyFieldVision.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
// 180 divided by pi; multiplying turns radians into degrees, dividing turns degrees back.
constexpr float kRadToDeg = 57.29578f;
}

// The bands are made in Awake because controllers copy the list in Start. A band added after that
// copy does not reach the controller by itself.
void EnemyFieldVisionTriggerCollection::Awake() {
  for (float range : triggerRanges) {
    auto t = std::make_unique<EnemyFieldVisionTrigger>();
    t->triggerRange = range;
    triggers.push_back(std::move(t));
  }
}

void EnemyFieldVisionTriggerCollection::AddFieldVisionTrigger(std::unique_ptr<EnemyFieldVisionTrigger> trigger) {
  if (trigger) triggers.push_back(std::move(trigger));
}

// The collection keeps ownership. The returned pointer is for setting the band up and dangles once
// the band is removed, so longer-lived holders should use a Ref.
EnemyFieldVisionTrigger* EnemyFieldVisionTriggerCollection::AddFieldVisionTrigger() {
  auto t = std::make_unique<EnemyFieldVisionTrigger>();
  t->name = "Trgger";
  EnemyFieldVisionTrigger* raw = t.get();
  triggers.push_back(std::move(t));
  engine::Log::Info("ADDDED " + std::to_string(triggers.size()));
  return raw;
}

// Compares addresses only, so a pointer that is not in the list, null included, removes nothing.
void EnemyFieldVisionTriggerCollection::RemoveTrigger(EnemyFieldVisionTrigger* trigger) {
  std::erase_if(triggers, [&](const auto& t) { return t.get() == trigger; });
}

void EnemyFieldVisionController::Start() {
  if (EnemyFieldVisionTriggerCollection* c = triggerCollection.Get())
    for (const auto& t : c->GetTriggers()) visionTriggers.emplace_back(t.get());
  InitTouches();
}

void EnemyFieldVisionController::FixedUpdate() {
  // While inactive, the outputs keep the values of the last active step.
  if (!active) return;
  parentWatchingRight = true;
  // An enemy may be mirrored by a negative x scale or by a half turn about y, so both count as
  // facing left. Without a parent it faces right.
  if (engine::Transform* parent = transform().parent())
    if (parent->localScale().x < 0 || parent->eulerAngles().y == 180) parentWatchingRight = false;
  Raycasting1();
  CheckTriggers();
  _DrawCone();
}

// Without a hero only rightAngles is reset; the other results keep their last values.
void EnemyFieldVisionController::Raycasting1() {
  rightAngles = false;
  PlayerController* hero = PlayerController::instance();
  if (!hero) return;
  const engine::Vec2 here = transform().position().xy();
  directionToPlayer = hero->transform().position().xy() - here;
  // A full field needs no direction, so an overlap test in the target layers replaces the ray and
  // the angle.
  if (fieldAngle == 360) {
    objectSpotted = playerIsInEnemyVision =
        engine::Physics2D::OverlapCircle(here, frontVisionRange, targetLayerMask.value) != nullptr;
  } else if (directionToPlayer.SqrLength() == 0) {
    // A hero standing on the eye has no direction to look along; he is as seen as can be.
    objectSpotted = playerIsInEnemyVision = true;
    rightAngles = parentWatchingRight;
    dot = 0;
  } else {
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(here, directionToPlayer.Normalized(), frontVisionRange, targetLayerMask.value);
    // Tells that the ray met a collider in the target layers within range; the angle test below
    // decides whether that counts as seen.
    objectSpotted = static_cast<bool>(hit.collider);
    playerIsInEnemyVision = false;
    if (objectSpotted) {
      const float d = std::atan2(directionToPlayer.y, directionToPlayer.x) * kRadToDeg;
      rightAngles = d >= -90 && d < 90;
      // Folds the direction into an angle from the horizontal, 0 to 90 on either side: offsets (1,
      // 1), (-1, 1) and (-1, -1) give d of 45, 135 and -135, and e is 45 each time. As up and down
      // count alike, fieldAngle is half the opening: 10 covers 10 degrees above and 10 below.
      const float e = rightAngles ? std::fabs(d) : (d >= 90 ? 180 - d : d + 180);
      dot = e;
      if (e < fieldAngle && rightAngles == parentWatchingRight) playerIsInEnemyVision = true;
    }
  }
  playerSpottedFirstTime = playerIsInEnemyVision;
}

// A Ref tests false once its band is destroyed. This has to run before the bands are dereferenced.
void EnemyFieldVisionController::_DropRemovedTriggers() {
  std::erase_if(visionTriggers, [](const engine::Ref<EnemyFieldVisionTrigger>& t) { return !t; });
}

void EnemyFieldVisionController::InitTouches() {
  _DropRemovedTriggers();
  // Flags are cleared only when the number of bands changes; otherwise they stay until
  // CheckTriggers rewrites them.
  if (touching.empty() || touching.size() != visionTriggers.size()) touching.assign(visionTriggers.size(), false);
}

// The bands lie end to end: with ranges 3 and 2, the first ray covers 0 to 3 from the eye and the
// second 3 to 5. A band counts as touched only while the hero is in vision, whatever its ray
// meets.
void EnemyFieldVisionController::CheckTriggers() {
  _DropRemovedTriggers();
  if (visionTriggers.empty()) {
    touching.clear();
    return;
  }
  InitTouches();
  const engine::Vec2 along = directionToPlayer.Normalized();
  engine::Vec2 start = transform().position().xy();
  for (size_t i = 0; i < visionTriggers.size(); ++i) {
    const float range = visionTriggers[i]->triggerRange;
    bool hit;
    if (along.SqrLength() == 0)
      hit = i == 0;  // the hero on the eye is in the first band
    else
      hit = static_cast<bool>(engine::Physics2D::Raycast(start, along, range, targetLayerMask.value).collider);
    touching[i] = playerIsInEnemyVision && hit;
    start = start + along * range;
  }
}

void EnemyFieldVisionController::_DrawCone() const {
  engine::PhysicsSystem* physics = engine::PhysicsSystem::Current();
  if (!physics || !physics->debugDraw) return;
  using engine::DebugPrimitive;
  const engine::Vec2 here = transform().position().xy();
  const engine::Color cone = playerIsInEnemyVision ? engine::Color{1, 0.2f, 0.2f, 1} : engine::Color{0.3f, 0.8f, 1, 1};
  if (fieldAngle >= 360) {
    physics->DrawDebug({DebugPrimitive::Kind::Circle, here, here, frontVisionRange, cone});
  } else {
    const float facing = parentWatchingRight ? 0.f : 180.f;
    engine::Vec2 prev;
    // Nine points split the arc into eight chords. With fieldAngle 10 facing right they run from
    // -10 to 10 degrees in steps of 2.5, and the first and last also get a line from the eye.
    for (int k = 0; k <= 8; ++k) {
      const float a = (facing - fieldAngle + 2 * fieldAngle * static_cast<float>(k) / 8) / kRadToDeg;
      const engine::Vec2 p = here + engine::Vec2{std::cos(a), std::sin(a)} * frontVisionRange;
      if (k == 0 || k == 8) physics->DrawDebug({DebugPrimitive::Kind::Line, here, p, 0, cone});
      if (k > 0) physics->DrawDebug({DebugPrimitive::Kind::Line, prev, p, 0, cone});
      prev = p;
    }
  }
  const engine::Vec2 along = directionToPlayer.Normalized();
  float reach = 0;
  for (size_t i = 0; i < visionTriggers.size(); ++i) {
    // Summed as in CheckTriggers, so ranges 3 and 2 put their marks at 3 and 5.
    reach += visionTriggers[i]->triggerRange;
    const engine::Color c = i < touching.size() && touching[i] ? engine::Color{1, 0.2f, 0.2f, 1}
                                                               : visionTriggers[i]->rayColor;
    const engine::Vec2 end = here + along * reach;
    physics->DrawDebug({DebugPrimitive::Kind::Circle, end, end, 0.12f, c});
  }
}

namespace AIEnemies::EnemyFieldVision {

bool EnemyFieldVisionController::InVision(const EnemyVisionObject* enemyVision) {
  if (!enemyVision) {
    engine::Log::Error("ERROR VISION NULL:");
    return false;
  }
  // isTouching() stands first so that colliderTouched is read after the fresh query.
  if (!isTouching() || !colliderTouched) return false;
  const engine::Vec2 here = transform().position().xy();
  const engine::Vec2 there = colliderTouched->transform().position().xy();
  float measure;
  if (enemyVision->onlyX && enemyVision->onlyY)
    measure = -1;
  else if (enemyVision->onlyX)
    measure = std::fabs(there.y - here.y);
  else if (enemyVision->onlyY)
    measure = std::fabs(there.x - here.x);
  else
    measure = engine::Vec2::Distance(here, there);
  // For a gap of 3 across and 4 up, the measure is 4 with onlyX, 3 with onlyY and 5 with neither;
  // a range of 4.5 accepts the first two. The -1 for both flags fails the lower bound.
  return measure > 0 && measure < enemyVision->visionRange;
}

}  // namespace AIEnemies::EnemyFieldVision
}  // namespace game
