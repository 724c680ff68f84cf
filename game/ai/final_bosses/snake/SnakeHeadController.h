#pragma once
// SnakeHeadController: the head of a segmented snake. Scene wiring builds the body (every
// segment re-parented under one container named after the head plus "Body", so the segments
// move in the world rather than with the head) and destroys it, once, when the snake dies.
#include <vector>

#include "engine/core/Component.h"
#include "game/ai/final_bosses/snake/SnakeBodyController.h"

namespace game {

class SnakeHeadController : public engine::Component {
  ENGINE_CLASS(SnakeHeadController)

 public:
  std::vector<engine::Ref<SnakeBodyController>> snakeBodyParts;
  engine::Ref<engine::GameObject> snakeBody;  // the container, once built
  bool destroyed = false;

  void BuildSnakeBody();
  void DestroySnakeBody();
};

}  // namespace game
