#pragma once
// A UI image showing a whole texture, typically a picture decoded from bytes that came from
// outside the game (players' pictures): bad bytes leave it empty with one log line.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
  ENGINE_CLASS(RawImage)
 public:
  std::shared_ptr<Texture> texture;
  // PNG or JPEG bytes; false (texture cleared) when they do not decode.
  bool SetImageBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  void DrawGraphic(RenderContext& ctx, const UIDraw& d) override;
};

}  // namespace engine
