#pragma once
// Rotated and mirrored copies of images for software renderers. A software renderer turns or
// mirrors every copy anew (a clone, a cropped copy, a rotated copy of the whole bounding box,
// then the blend); this keeps the turned copies, made pixel for pixel the way the software
// renderer makes them, so a turned sprite costs one plain blend.
//
// Angles snap to a step chosen per image size: a power of two of a degree, the largest for which
// snapping moves the image's farthest pixel from the centre by at most a quarter of a pixel
// (SnapStep), so the snapped copy cannot be told from the exact one. Copies are kept within a
// budget of bytes; past it the least recently drawn go first.
#include <SDL2/SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/platform/Window.h"
#include "engine/render/Texture.h"

namespace engine {

class RotatedSpriteCache {
 public:
  explicit RotatedSpriteCache(size_t budgetBytes = size_t{32} << 20) : _budget(budgetBytes) {}
  ~RotatedSpriteCache();
  RotatedSpriteCache(const RotatedSpriteCache&) = delete;
  RotatedSpriteCache& operator=(const RotatedSpriteCache&) = delete;

  // The one the sprites draw through.
  static RotatedSpriteCache& Shared();

  // What SDL_RenderCopyExF(device, image, &src, &dst, angle, &center, flip) draws, with the
  // given colour and alpha modulation, where `image` is source->GetScaled(device, prescale,
  // silhouette, ...) and `src` a rectangle in it. False when this device or call has no cached
  // path (not software, renderer scaling, nothing turned or mirrored): the caller draws it itself.
  bool Copy(const RenderDevice& device, const std::shared_ptr<Texture>& source, float prescale, bool silhouette,
            const SDL_Rect& src, const SDL_FRect& dst, double angle, SDL_FPoint center, SDL_RendererFlip flip,
            SDL_Color mod);

  // Degrees between snapped angles for an image whose farthest pixel lies `radius` pixels from
  // the centre of rotation.
  static double SnapStep(double radius);
  // `angle` on that step, in [0, 360).
  static double SnapAngle(double angle, double radius);

  void SetBudget(size_t bytes);
  size_t budget() const { return _budget; }
  size_t bytes() const { return _bytes; }
  size_t size() const { return _lru.size(); }
  uint64_t made() const { return _made; }  // copies made since the start (misses)
  void Clear();

 private:
  struct Key {
    const Texture* texture;
    uint64_t device;
    float prescale;
    bool silhouette;
    SDL_Rect src;
    int w, h;
    int64_t angleSteps;
    int stepExponent;
    float cx, cy;
    int flip;
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    std::weak_ptr<Texture> owner;  // a freed image's address may come back for another
    SDL_Texture* texture = nullptr;
    SDL_Rect offset;  // where the copy goes, from the destination's whole-pixel corner
    size_t bytes = 0;
  };
  using List = std::list<Entry>;
  Entry* _Make(const RenderDevice& device, const Key& key, const std::shared_ptr<Texture>& source, double angle);
  void _Drop(List::iterator it);
  void _Trim();
  size_t _budget;
  size_t _bytes = 0;
  uint64_t _made = 0;
  List _lru;  // most recently drawn first
  std::unordered_map<Key, List::iterator, KeyHash> _index;
};

}  // namespace engine
