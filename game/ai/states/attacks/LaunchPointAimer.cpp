#include "game/ai/states/attacks/LaunchPointAimer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/states/StateSupport.h"
#include "game/combat/CombatRangedGameObject.h"

namespace game::AI::States {

namespace {
bool FacesLeft(const engine::GameObject* holder) {
  float y = std::fmod(holder->transform().eulerAngles().y, 360.f);
  if (y < 0) y += 360.f;
  return y == 180.f;
}
}  // namespace

void LaunchPointAimer::Start() { aimAngle = transform().eulerAngles().z; }

void LaunchPointAimer::Update() {
  std::optional<engine::Vec3> hero = StateSupport::HeroPosition();
  if (!hero) return;
  const engine::Vec2 to = hero->xy() + targetOffset - transform().position().xy();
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
  if (weapon && !weapon->notTakeRotationYHolder)
    if (engine::GameObject* holder = weapon->weaponHolder.Get(); holder && FacesLeft(holder)) z = 180.f - aimAngle;
  engine::Vec3 e = transform().eulerAngles();
  e.z = z;
  transform().SetEulerAngles(e);
}

}  // namespace game::AI::States
