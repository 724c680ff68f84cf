#pragma once
// The loading, game-over and win pages show one of two hero artworks, chosen by the game
// manager's isTumboGame switch when the page is created.
#include "engine/core/GameObject.h"

namespace game {

void SelectHeroArtwork(engine::GameObject* tumboSprite, engine::GameObject* aliceSprite);

}  // namespace game
