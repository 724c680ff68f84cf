#pragma once
// ThrowObjectsState: sends the boss's trap objects moving one after another, with a smooth
// camera shake and the launch sound for each. `AllObjects` sends every trap in list order; a
// `Random` throw sends every other trap (the odd or the even places, by a coin flip) and, each
// time it is entered, shortens its gap to a value drawn below the last one, so a long fight
// grows tighter.
//
// BossTrap: the trap such a state throws. It rests where the level put it; StartMove sends it
// straight along a direction, and it goes back to rest once it has dropped below
// `lowestY` or travelled `maxTravel` (an arena's walls never let a sideways throw fall out).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Math.h"
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::FinalBosses {

enum class ThrowType : int32_t { Random = 0, AllObjects = 1 };
ENGINE_ENUM_NAMES(ThrowType, {{"Random", ThrowType::Random}, {"AllObjects", ThrowType::AllObjects}})

enum class MoveTrapDirection : int32_t { Down = 0, Up = 1, Right = 2, Left = 3 };
ENGINE_ENUM_NAMES(MoveTrapDirection, {{"Down", MoveTrapDirection::Down},
                                      {"Up", MoveTrapDirection::Up},
                                      {"Right", MoveTrapDirection::Right},
                                      {"Left", MoveTrapDirection::Left}})

class BossTrap : public engine::Component {
  ENGINE_CLASS(BossTrap)

 public:
  static constexpr float kLowestY = -10;

  bool ableToMove = false;
  float speed = 0;
  engine::Vec2 direction;
  engine::Vec2 initPos;
  float maxTravel = 20;
  int throws = 0;  // times it was sent

  void StartMove(MoveTrapDirection moveTrapDirection, float newSpeed);
  void ReturnToIniPos();

  void Awake() override;
  void Update() override;

 private:
  float _travelled = 0;
};

class ThrowObjectsState : public EnemyState {
  ENGINE_CLASS(ThrowObjectsState)

 public:
  ThrowType throwType = ThrowType::Random;
  MoveTrapDirection moveTrap = MoveTrapDirection::Down;
  float trapSpeed = 12;
  float delayBetweenObjects = 0;
  std::vector<engine::Ref<BossTrap>> spikes;
  engine::AudioClipHandle launchSfx;
  bool oddPlaces = true;  // the last random throw's choice

  void OnEnterState() override;
  void OnExitState() override;

 private:
  engine::Routine _Throw(bool onlySome);
  engine::RoutineHandle _sequence;
};

}  // namespace game::AI::FinalBosses
