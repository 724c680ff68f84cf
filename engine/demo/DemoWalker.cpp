/*
 * Turns input into movement, facing and animation, in that order, on each Update. Without an
 * Animator the first two still happen.
 */
#include "engine/demo/DemoWalker.h"

#include "engine/anim/Animator.h"
#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

void DemoWalker::Update() {
  Input* in = Input::Current();
  if (!in) return;
  Vec2 move{in->GetAxis("Horizontal"), in->GetAxis("Vertical")};
  if (in->touchEnabled() && move.SqrLength() == 0) move = in->GetAxis2D("Joystick");
  // Only lengths above 1 shrink: (1, 1) becomes about (0.71, 0.71), while a half-pushed stick
  // keeps its slower speed.
  if (move.Length() > 1) move = move.Normalized();
  Runtime& rt = gameObject()->runtime();
  transform().Translate(Vec3(move * (speed * rt.time.deltaTime)));
  if (move.x < -0.01f) transform().SetEulerAngles({0, 180, 0});
  if (move.x > 0.01f) transform().SetEulerAngles({0, 0, 0});
  auto* anim = GetComponent<Animator>();
  if (!anim) return;
  if (in->GetButtonDown("Fire1") || in->GetButtonDown("Attack")) anim->Play("Attack", 0.f);
  // A running attack blocks Run and Idle until its normalized time reaches 1.
  bool attacking = anim->IsPlaying("Attack") && anim->normalizedTime() < 1;
  if (!attacking) anim->Play(move.SqrLength() > 0 ? "Run" : "Idle");
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::DemoWalker, "Demo.Walker", r.Field("speed", &engine::DemoWalker::speed);)
