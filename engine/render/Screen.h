#pragma once
// The logical screen size that cameras and canvases lay out against. The render system keeps
// it equal to the window's logical size; without a window it stays at its default, so
// viewport maths and visibility work headless too.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void Set(int width, int height);
};

}  // namespace engine
