#pragma once
// TrueType fonts by content path and pixel size, opened once and kept. The bundled
// "fonts/DejaVuSans.ttf" is the default; a missing font falls back to it.
#include <SDL2/SDL_ttf.h>

#include <string>

namespace engine {

class Font {
 public:
  static constexpr const char* kDefault = "fonts/DejaVuSans.ttf";
  // Null (one log line per path) when no font can be opened.
  static TTF_Font* Get(const std::string& contentPath, int pixelSize);
  static void CloseAll();
};

}  // namespace engine
