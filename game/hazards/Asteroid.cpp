/*
 * Moves and spins the object each frame and picks a new course once its sprite is out of view.
 * Both the visibility callback and Update lead to ChangeDirection. The changeDirection flag,
 * lowered by a re-aim and raised again by a delayed routine, keeps them from re-aiming in quick
 * succession.
 */
#include "game/hazards/Asteroid.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace game {

void Asteroid::Awake() {
  engine::Runtime& rt = gameObject()->runtime();
  changeDirection = true;
  time = static_cast<float>(rt.time.time) + static_cast<float>(rt.random.Range(4, 12));
  _RandomDirection();
  if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
}

// Each axis is -1 or 0, so a new course heads left, down, both or nowhere.
void Asteroid::_RandomDirection() {
  engine::Random& random = gameObject()->runtime().random;
  const float a = static_cast<float>(random.Range(-1, 1));
  const float b = static_cast<float>(random.Range(-1, 1));
  // One speed serves both axes, so a diagonal course is faster than a straight one: 10 gives (-10,
  // -10), about 14.1 units per second.
  const float s = random.Range(minSpeed, maxSpeed);
  direction = {s * a, s * b};
}

void Asteroid::Update() {
  const float dt = gameObject()->runtime().time.deltaTime;
  transform().Translate(engine::Vec3{direction.x * dt, direction.y * dt, 0});
  angle += dt * rotationSpeed * rotationSign;
  if (std::fabs(angle) > 360) angle = 0;
  engine::Vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({e.x, e.y, angle});
  // The visibility callback may fall within the pause, so an object still out of view asks again
  // every frame.
  if (spriteRenderer && !spriteRenderer->isVisible()) ChangeDirection();
}

void Asteroid::ChangeDirection() {
  if (!changeDirection) return;
  engine::Random& random = gameObject()->runtime().random;
  // The upper bound is excluded, so the draw is -2, -1, 0 or 1; 0 becomes 1, and -2 spins
  // backwards at double speed.
  const int sign = random.Range(-2, 2);
  rotationSign = sign == 0 ? 1.f : static_cast<float>(sign);
  // Of the draws -2 to 3, two in six take a random course; of the rest, one in four turns back and
  // the others head for the main camera, if there is one.
  if (random.Range(-2, 4) < 0) {
    _RandomDirection();
  } else if (random.Range(-2, 2) > 0) {
    direction = direction * -1.f;
  } else if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec3 to = (cam->transform().position() - transform().position()).Normalized();
    direction = engine::Vec2{to.x, to.y} * random.Range(minSpeed, maxSpeed);
  }
  if (gameObject()->activeInHierarchy()) {
    changeDirection = false;
    StartRoutine(_AllowChangeLater(random.Range(2, 4)));
  }
}

engine::Routine Asteroid::_AllowChangeLater(int seconds) {
  co_await engine::WaitForSeconds(static_cast<float>(seconds));
  changeDirection = true;
}

}  // namespace game

using game::Asteroid;
ENGINE_REGISTER_COMPONENT(Asteroid, "Asteroid",
  r.Field("minSpeed", &Asteroid::minSpeed);
  r.Field("maxSpeed", &Asteroid::maxSpeed);
  r.Field("rotationSpeed", &Asteroid::rotationSpeed);
  r.Field("direction", &Asteroid::direction);
  r.Field("time", &Asteroid::time);
  r.Field("angle", &Asteroid::angle);
  r.Field("spriteRenderer", &Asteroid::spriteRenderer);
  r.Field("rotationSign", &Asteroid::rotationSign);
  r.Field("changeDirection", &Asteroid::changeDirection);)
