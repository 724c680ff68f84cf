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

namespace chapter_test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

struct ChapterWorld : ::testing::Test {
  TempFolder data;
  engine::Runtime rt;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::UISystem> ui;
  std::unique_ptr<engine::PhysicsSystem> physics;
  std::unique_ptr<engine::RenderSystem> render;
  std::unique_ptr<engine::AudioSystem> audio;
  std::vector<std::string> errors;  // error lines logged while the world lives

  ChapterWorld();
  ~ChapterWorld() override;

  void Seconds(float s);

 private:
  int _sink = 0;
};

}  // namespace chapter_test
