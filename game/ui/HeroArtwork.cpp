/*
 * Switches one artwork on and the other off; without a game manager alice shows, and null objects
 * are skipped.
 */
#include "game/ui/HeroArtwork.h"

#include "game/flow/GameManager.h"

namespace game {

void SelectHeroArtwork(engine::GameObject* tumboSprite, engine::GameObject* aliceSprite) {
  GameManager* gm = GameManager::instance();
  const bool tumbo = gm && gm->isTumboGame;
  if (tumboSprite) tumboSprite->SetActive(tumbo);
  if (aliceSprite) aliceSprite->SetActive(!tumbo);
}

}  // namespace game
