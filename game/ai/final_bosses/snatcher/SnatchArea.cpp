/*
 * Watches a rectangle during play and, once a target touches it, stages the princess's abduction a
 * single time. LateUpdate detects the touch and starts the routine, which holds play in the
 * Loading state, calls the snatcher and polls until the game has started again.
 */
#include "game/ai/final_bosses/snatcher/SnatchArea.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ai/final_bosses/snatcher/BossController.h"
#include "game/camera/AreaManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PrincessController.h"
#include "game/ui/HUD.h"

namespace game {

void SnatchArea::OnMapShape(const engine::MapShape& shape) {
  if (shape.size.x <= 0 || shape.size.y <= 0) return;
  // The shape's size becomes bounds about the object's centre: 8 by 4 gives x from -4 to 4 and y
  // from -2 to 2. A shape without area leaves the existing bounds alone.
  boundaryData.boundaryX = {-shape.size.x / 2, shape.size.x / 2};
  boundaryData.boundaryY = {-shape.size.y / 2, shape.size.y / 2};
}

void SnatchArea::LateUpdate() {
  if (triggered) return;
  GameManager* gm = gameObject()->runtime().FindObjectOfType<GameManager>();
  if (!gm || !gm->InGame()) return;
  if (!AreaTouches(InWorld(boundaryData, transform().position().xy()), targetMask.value)) return;
  // Set before the search for a princess, so an area without one is spent as well and the routine
  // cannot start twice.
  triggered = true;
  // Without a princess in the level there is nobody to take.
  if (!gameObject()->runtime().FindObjectOfType<PrincessController>()) return;
  StartRoutine(_Snatch());
}

engine::Routine SnatchArea::_Snatch() {
  engine::Runtime& rt = gameObject()->runtime();
  // Play holds while the snatcher flies: the same state as before a level starts, which the
  // snatcher ends itself when it reaches the level's final position.
  if (GameManager* gm = rt.FindObjectOfType<GameManager>()) gm->gameState = GameState::Loading;
  if (PlayerController* hero = rt.FindObjectOfType<PlayerController>()) {
    // Clears the speed the hero brought into the area.
    if (auto* body = hero->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({});
    if (hero->animatorController) hero->animatorController->PlayAnimation(AnimationId::Idle);
  }
  if (BossController* boss = BossController::instance()) boss->TakePrincess();

  float waited = 0;
  for (;;) {
    GameManager* gm = rt.FindObjectOfType<GameManager>();
    if (!gm || gm->GetGameState() != GameState::Loading) break;
    // Starts play from here if the snatcher never arrives, for instance when none could be had, so
    // the hold cannot last for ever.
    if (waited >= giveUpSeconds) {
      gm->InitGame();
      break;
    }
    waited += rt.time.deltaTime;
    co_await engine::NextFrame();
  }
  // Shown however the wait ended: by arrival, by timeout or for lack of a GameManager.
  if (HUD* hud = rt.FindObjectOfType<HUD>()) hud->ShowLevelText(takenText);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::SnatchArea, "SnatchArea",
  r.Field("boundaryData", &game::SnatchArea::boundaryData);
  r.Field("targetMask", &game::SnatchArea::targetMask);
  r.Field("takenText", &game::SnatchArea::takenText);
  r.Field("giveUpSeconds", &game::SnatchArea::giveUpSeconds);
  r.Field("triggered", &game::SnatchArea::triggered);)
