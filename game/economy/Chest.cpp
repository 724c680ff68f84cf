/*
 * Turns the first damage or death call into a single opening that spawns coins at the chest's
 * position and launches them.
 */
#include "game/economy/Chest.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/economy/Coin.h"
#include "game/flow/Tags.h"

namespace game {

void Chest::OpenChest() {
  if (isOpen) return;
  // Set before the coins are spawned, so a hit arriving during the spawning returns at the check
  // above.
  isOpen = true;
  gameObject()->SetLayer(kDefaultLayer);
  engine::Runtime& rt = gameObject()->runtime();
  const engine::Vec3 at = transform().position();
  if (!coinPrefab.empty())
    for (int i = 0; i < coinsNumber; ++i) {
      engine::GameObject* go = rt.Instantiate(coinPrefab, at, {});
      // A coin that cannot be built ends the loop, but the opening animation still plays.
      if (!go) break;
      if (Coin* coin = go->GetComponent<Coin>()) coin->LaunchCoin();
    }
  if (animator) animator->Play("OpenChest");
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Chest, "Chest",
  r.Field("animator", &game::Chest::animator);
  r.Field("coinPrefab", &game::Chest::coinPrefab);
  r.Field("coinsNumber", &game::Chest::coinsNumber);
  r.Field("isOpen", &game::Chest::isOpen);)
