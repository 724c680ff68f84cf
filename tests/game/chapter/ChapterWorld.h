#pragma once
// The game's services as the executable builds them (input, UI, physics with the project's
// settings, a headless renderer, silent audio), on the game's own content, with a fresh data
// folder: a scene loaded here is built the way the player gets it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "support/GameTestWorld.h"

namespace chapter_test {

using test_support::TempFolder;

// Error lines logged while the world lives; a base before the world, so that its set-up counts.
struct LoggedErrors {
  std::vector<std::string> errors;

  LoggedErrors();
  ~LoggedErrors();
  LoggedErrors(const LoggedErrors&) = delete;
  LoggedErrors& operator=(const LoggedErrors&) = delete;

 private:
  int _sink = 0;
};

// The shared game test world (its data, rt, input, ui and physics) with no first scene or game
// manager: the scenes loaded bring their own.
struct ChapterWorld : ::testing::Test, LoggedErrors, test_support::GameTestWorld {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::RenderSystem> render;
  std::unique_ptr<engine::AudioSystem> audio;

  ChapterWorld();
  ~ChapterWorld() override;

  // Rounds up, unlike the world's Seconds.
  void Seconds(float s);
};

}  // namespace chapter_test
