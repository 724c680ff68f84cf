#pragma once
// An image kept in memory as pixels and uploaded lazily to whichever renderer draws it, so
// assets can be loaded before any window exists (templates, tests) and survive a renderer
// being replaced. A white silhouette of the same image serves the hit-flash mix.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace engine {

class Texture {
 public:
  // Takes ownership of the surface (converted to RGBA32).
  explicit Texture(SDL_Surface* surface, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Loads an image file, kept decoded for the run (by path, within a memory budget); null with
  // *error when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
  // A size x size plain white square (particles, colour images).
  static std::shared_ptr<Texture> White();
  static void ClearCache();

  int width() const { return _surface->w; }
  int height() const { return _surface->h; }
  const std::string& name() const { return _name; }
  SDL_Surface* surface() const { return _surface; }

  SDL_Texture* Get(const RenderDevice& device);
  SDL_Texture* GetSilhouette(const RenderDevice& device);
  // A copy resampled by `scale` (software renderers blit unscaled images many times faster);
  // `rect` is mapped into the copy. Falls back to the plain texture for scale 1.
  SDL_Texture* GetScaled(const RenderDevice& device, float scale, bool silhouette, SDL_Rect& rect);

 private:
  struct Upload {
    uint64_t device = 0;
    SDL_Texture* texture = nullptr;
  };
  SDL_Texture* _Upload(const RenderDevice& device, Upload& slot, SDL_Surface* from);
  void _Release(Upload& slot);
  struct Scaled {
    float scale = 0;
    bool silhouette = false;
    Upload upload;
    SDL_Surface* surface = nullptr;
  };
  SDL_Surface* _Silhouette();
  SDL_Surface* _surface;
  SDL_Surface* _silhouette = nullptr;
  Upload _main, _white;
  std::vector<Scaled> _scaled;  // a few recent scales
  std::string _name;
};

}  // namespace engine
