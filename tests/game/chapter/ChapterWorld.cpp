#include "ChapterWorld.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"

namespace chapter_test {

LoggedErrors::LoggedErrors() {
  _sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
}

LoggedErrors::~LoggedErrors() { engine::Log::RemoveSink(_sink); }

ChapterWorld::ChapterWorld() : GameTestWorld({.seed = 1, .ui = true, .scene = "", .gameManager = false}) {
  // Silent, as the game runs headless: never reach for a sound card.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  std::string error;
  window = engine::Window::Create({.headless = true}, &error);
  if (!window) throw std::runtime_error("no headless window: " + error);
  render = std::make_unique<engine::RenderSystem>(rt, window.get());
  audio = std::make_unique<engine::AudioSystem>(rt, engine::AudioOutput::Headless);
}

// Objects go while the renderer and the audio still exist.
ChapterWorld::~ChapterWorld() { DestroyObjects(); }

void ChapterWorld::Seconds(float s) {
  const int frames = static_cast<int>(std::ceil(s / rt.time.fixedDeltaTime - 1e-3));
  for (int i = 0; i < frames; ++i) rt.StepFixed();
}

}  // namespace chapter_test
