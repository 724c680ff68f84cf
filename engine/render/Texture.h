#pragma once
// An image kept in memory as pixels and uploaded lazily to whichever renderer draws it, so
// assets can be loaded before any window exists (templates, tests) and survive a renderer
// being replaced. A white silhouette of the same image serves the hit-flash mix.
// Loading a PNG or JPEG file reads its size at once and leaves the pixels to be decoded: by
// worker threads when the machine has time to spare, or at the latest by whatever needs them
// first (the frame that draws the image), so a level's load never waits for images it does not
// show yet. The pixels are the same whichever thread decodes them.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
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

  // Loads an image file, kept for the run (by path, within a memory budget); null with
  // *error when it cannot be read or is no image. Pixels that turn out broken past a sound header
  // are logged as an error naming the file and show as a clear image.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
  // Decodes every image not decoded yet, or waits for the workers decoding them.
  static void FinishDecoding();
  // The pixel format images loaded from then on are decoded into: a software renderer's own
  // (with alpha) makes their upload a plain copy. Formats other than four 8-bit channels with
  // alpha mean RGBA32, the default.
  static void SetDecodeFormat(Uint32 format);
  // The texture format a software device gets images in (its frame's, with alpha); 0 for other devices.
  static Uint32 SoftwareFormat(const RenderDevice& device);
  static Uint32 DecodeFormat();
  // A size x size plain white square (particles, colour images).
  static std::shared_ptr<Texture> White();
  static void ClearCache();

  int width() const { return _width; }
  int height() const { return _height; }
  const std::string& name() const { return _name; }
  // True once the pixels are there (asking for them then costs nothing).
  bool Decoded() const;
  // The pixels: RGBA32, or for a loaded image the decode format when it was loaded.
  SDL_Surface* surface() const { return _Pixels(); }
  // True when some pixel is neither opaque nor fully clear (looked at once).
  bool HasPartialAlpha() const;
  // True when every pixel of `rect`, which lies inside the image, is fully opaque: copied
  // without blending it gives the pixels a blend gives (looked at once per rectangle).
  bool OpaqueIn(const SDL_Rect& rect) const;

  SDL_Texture* Get(const RenderDevice& device);
  SDL_Texture* GetSilhouette(const RenderDevice& device);
  // A copy resampled by `scale` (software renderers blit unscaled images many times faster);
  // `rect` is mapped into the copy. Falls back to the plain texture for scale 1.
  SDL_Texture* GetScaled(const RenderDevice& device, float scale, bool silhouette, SDL_Rect& rect);
  // The pixels (in the format of surface()) GetScaled uploads for that scale, without uploading them.
  SDL_Surface* ScaledPixels(float scale, bool silhouette);

 private:
  struct Upload {
    uint64_t device = 0;
    SDL_Texture* texture = nullptr;
  };
  static int _ScaledSide(int side, float scale);
  SDL_Texture* _Upload(const RenderDevice& device, Upload& slot, SDL_Surface* from);
  void _Release(Upload& slot);
  struct Scaled {
    float scale = 0;
    bool silhouette = false;
    Upload upload;
    SDL_Surface* surface = nullptr;  // made when asked for, or when the upload needs them
  };
  Scaled* _FindScaled(float scale, bool silhouette);  // null for scale 1
  void _DropScaled(Scaled* v);
  SDL_Surface* _ScaledSurface(Scaled& v);  // null when it cannot be made
  SDL_Texture* _UploadScaled(const RenderDevice& device, Scaled& v);
  struct _Decode;
  Texture(std::string name, int width, int height, std::shared_ptr<_Decode> decode);
  static std::vector<std::weak_ptr<_Decode>>& _Running();
  SDL_Surface* _Pixels() const;  // waits for a decode still running
  SDL_Surface* _Silhouette();
  mutable SDL_Surface* _surface = nullptr;
  mutable std::shared_ptr<_Decode> _decode;
  int _width = 0, _height = 0;
  SDL_Surface* _silhouette = nullptr;
  Upload _main, _white;
  std::vector<Scaled> _scaled;  // a few recent scales
  std::string _name;
  mutable int _partialAlpha = -1;  // unknown until asked
  mutable std::unordered_map<uint64_t, bool> _opaqueRects;
};

}  // namespace engine
