/*
 * Gathers the segments under one container object, so that destroying the container removes them
 * together.
 */
#include "game/ai/final_bosses/snake/SnakeHeadController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void SnakeHeadController::BuildSnakeBody() {
  if (destroyed || snakeBody) return;
  engine::Runtime& rt = gameObject()->runtime();
  engine::GameObject* body = rt.CreateObject(gameObject()->name + "Body");
  body->transform().SetPosition(transform().position());
  for (auto& part : snakeBodyParts)
    if (part) part->transform().SetParent(&body->transform());
  snakeBody = body;
}

void SnakeHeadController::DestroySnakeBody() {
  if (destroyed) return;
  // Covers a death before the body was built, when the segments have no container yet. It must
  // precede setting destroyed, which makes BuildSnakeBody return at once.
  BuildSnakeBody();
  destroyed = true;
  if (engine::GameObject* body = snakeBody.Get()) gameObject()->runtime().Destroy(body);
}

}  // namespace game
