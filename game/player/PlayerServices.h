#pragma once
// How the hero's components reach the game manager, the HUD and the sound player without
// creating what a test or a menu scene does not have.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "game/flow/GameManager.h"
#include "game/ui/HUD.h"

namespace game::hero {

// The running game manager, or null.
GameManager* Manager();
// Loading while there is no game manager.
GameState State();
// The HUD in the loaded scenes, else the one built from its template when the content has it.
HUD* Hud();
void PlaySfx(const engine::AudioClipHandle& clip);
// One clip of the list drawn with the engine's generator; nothing for an empty list.
void PlayRandom(const std::vector<engine::AudioClipHandle>& clips, engine::Random& random);

}  // namespace game::hero
