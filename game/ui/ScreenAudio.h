#pragma once
// What the pages ask of the audio manager: the title music, click sounds and the game-over
// pitch drop. The audio manager implements IScreenAudio (or installs a ServiceLink); until
// one exists the pages play straight through the engine's mixer, so menus are never mute.
#include "engine/audio/AudioClip.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class IScreenAudio {
 public:
  virtual ~IScreenAudio() = default;
  virtual void PlayMusic(const engine::AudioClipHandle& clip) = 0;
  virtual void PlaySfx(const engine::AudioClipHandle& clip) = 0;
  virtual void ChangePitch(float pitch) = 0;
};

namespace ScreenAudio {
void PlayMusic(const engine::AudioClipHandle& clip);
void PlaySfx(const engine::AudioClipHandle& clip);
void ChangePitch(float pitch);
}  // namespace ScreenAudio

}  // namespace game
