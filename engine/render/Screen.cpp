/*
 * Holds the screen size for the whole program and raises each side to at least one pixel.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 960, g_height = 540;
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::Set(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}

}  // namespace engine
