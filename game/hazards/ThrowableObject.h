#pragma once
// Things a boss drops or throws: each rests where it was placed until StartMove sends it in a
// straight line; below y -10 it goes back to its place and waits for the next throw. A fire
// throwable also goes back when it lands on the ground, leaving a fire there.
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

enum class MoveTrapDirection : int32_t { Down = 0, Up = 1, Right = 2, Left = 3 };
ENGINE_ENUM_NAMES(MoveTrapDirection, {{"Down", MoveTrapDirection::Down},
                                      {"Up", MoveTrapDirection::Up},
                                      {"Right", MoveTrapDirection::Right},
                                      {"Left", MoveTrapDirection::Left}})

class ThrowableObject : public engine::Component {
  ENGINE_CLASS(ThrowableObject)
 public:
  static constexpr float kLowestY = -10;

  bool ableToMove = false;
  float speed = 0;
  engine::Vec2 direction;
  engine::Vec2 initPos;

  // An unknown direction keeps the previous one.
  void StartMove(MoveTrapDirection moveTrapDirection, float moveSpeed);
  void ReturnToIniPos();

  void Awake() override;
  void Update() override;
};

class FireThrowable : public ThrowableObject {
  ENGINE_CLASS(FireThrowable)
 public:
  std::string firePrefab;  // template path; optional

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
