/*
 * Eases the object toward a named target's x and y in LateUpdate, carrying the smoothing velocity
 * from one call to the next.
 */
#include "engine/demo/DemoFollow.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void DemoFollow::LateUpdate() {
  Runtime& rt = gameObject()->runtime();
  // The lookup repeats while the reference is empty, so a target created later is still found.
  if (!_target) _target = rt.Find(targetName);
  GameObject* t = _target.Get();
  if (!t) return;
  Vec3 p = transform().position();
  Vec2 next = mathf::SmoothDamp(p.xy(), t->transform().position().xy(), _velocity, smoothTime, rt.time.deltaTime);
  transform().SetPosition({next.x, next.y, p.z});
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::DemoFollow, "Demo.Follow",
  r.Field("targetName", &engine::DemoFollow::targetName);
  r.Field("smoothTime", &engine::DemoFollow::smoothTime);)
