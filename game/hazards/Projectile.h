#pragma once
// The deadly block: a body moved only by its own physics that bursts on anything tagged
// "Block" and kills the hero outright (his ForceDie: not while he attacks).
#include <string>

#include "engine/core/Component.h"

namespace game {

class Projectile : public engine::Component {
  ENGINE_CLASS(Projectile)
 public:
  std::string hitPrefab;  // template path; optional

  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void _Burst();
};

}  // namespace game
