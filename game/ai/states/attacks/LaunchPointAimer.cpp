/*
 * Computes the world angle from the launch point to the hero, optionally limited by a turn speed,
 * and writes it to the transform. For a holder facing left the written angle is mirrored, while
 * aimAngle keeps the true direction. A memo of the local angles up the parent chain skips the
 * world-angle conversion when its inputs repeat.
 */
#include "game/ai/states/attacks/LaunchPointAimer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/states/StateSupport.h"
#include "game/combat/CombatRangedGameObject.h"

namespace game::AI::States {

namespace {
bool FacesLeft(const engine::GameObject* holder) {
  float y = std::fmod(holder->transform().eulerAngles().y, 360.f);
  // fmod keeps the sign, so -180 becomes 180 here and both spellings count as left.
  if (y < 0) y += 360.f;
  return y == 180.f;
}

// The local angles from t up to its root; 0 when the chain is deeper than `out` holds.
int ReadChain(const engine::Transform& t, std::span<engine::Vec3> out) {
  size_t n = 0;
  for (const engine::Transform* p = &t; p; p = p->parent()) {
    if (n == out.size()) return 0;
    out[n++] = p->localEulerAngles();
  }
  return static_cast<int>(n);
}
}  // namespace

void LaunchPointAimer::Start() { aimAngle = transform().eulerAngles().z; }

void LaunchPointAimer::Update() {
  std::optional<engine::Vec3> hero = StateSupport::HeroPosition();
  if (!hero) return;
  const engine::Vec2 to = hero->xy() + targetOffset - transform().position().xy();
  // On top of the target the angle has no meaning, so the previous aim stays.
  if (to.SqrLength() < 1e-6f) return;
  const float wanted = std::atan2(to.y, to.x) * engine::mathf::kRad2Deg;
  aimAngle = turnSpeed > 0
                 ? engine::mathf::MoveTowardsAngle(aimAngle, wanted, turnSpeed * gameObject()->runtime().time.deltaTime)
                 : wanted;
  _Write();
}

void LaunchPointAimer::_Write() {
  float z = aimAngle;
  auto* weapon = GetComponent<CombatSystem2D::CombatRangedGameObject>();
  // An aim of 150 is written as 30, which the weapon's own mirroring turns back into 150.
  if (weapon && !weapon->notTakeRotationYHolder)
    if (engine::GameObject* holder = weapon->weaponHolder.Get(); holder && FacesLeft(holder)) z = 180.f - aimAngle;
  engine::Transform& t = transform();
  engine::Vec3 chain[Memo::kDepth];
  const int depth = ReadChain(t, chain);
  const size_t bytes = sizeof(engine::Vec3) * static_cast<size_t>(depth);
  // Depth 0 means the chain was too deep to remember, so it never matches.
  if (depth > 0 && depth == _memo.depth && std::memcmp(&z, &_memo.z, sizeof z) == 0 &&
      std::memcmp(chain, _memo.chain, bytes) == 0) {
    t.SetLocalEulerAngles(_memo.local);
    return;
  }
  engine::Vec3 e = t.eulerAngles();
  e.z = z;
  t.SetEulerAngles(e);
  _memo.depth = depth;
  // This chain was read before the write. After a turn this transform's own entry differs, so
  // another full pass is needed before the memo can match.
  std::copy(chain, chain + depth, _memo.chain);
  _memo.z = z;
  _memo.local = t.localEulerAngles();
}

}  // namespace game::AI::States
