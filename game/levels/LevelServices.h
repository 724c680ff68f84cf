#pragma once
// How the level flow (level manager, doors, keys) reaches the audio manager, the HUD and the
// game manager: the one in the loaded scenes, else the one built from its template when the
// content has that template. A test world without them, or a tool, simply gets nothing and
// the caller skips its step.
#include "engine/audio/AudioClip.h"
#include "game/flow/GameManager.h"

namespace game {

class AudioManager;
class HUD;

namespace level {

AudioManager* Audio();
HUD* Hud();
// The running game manager, never created here.
GameManager* Manager();
// Loading while there is no game manager.
GameState State();

void PlaySfx(const engine::AudioClipHandle& clip);
void PlayMusic(const engine::AudioClipHandle& clip);
void StopMusic();

}  // namespace level
}  // namespace game
