#pragma once
// A frame-list sprite animator kept for levels authored with it: it selects animation data
// by identifier and keeps time, but does not step or show frames. Nothing in the game
// drives it; VectorAnimation is its two-number record.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/flow/Identifiers.h"

namespace game {

struct AnimtionSpriteData {
  engine::SpriteHandle sprite;
  engine::Vec2 position;
  float duration = 0.1f;
};

struct AnimationData {
  bool isLoop = false;
  AnimationId animationId = AnimationId::Idle;
  std::vector<AnimtionSpriteData> spritesData;
};

struct VectorAnimation {
  float x = 0, y = 0;
  engine::Vec2 ToVector2() const { return {x, y}; }
};

class SpriteAnimatorController : public engine::Component {
  ENGINE_CLASS(SpriteAnimatorController)

 public:
  std::vector<AnimationData> animations;
  std::optional<AnimationData> currentAnimationData;
  AnimtionSpriteData currentSprite;
  float time = 0;
  int index = 0;

  // The first entry with that identifier, or none; index, time and sprite are kept.
  void PlayAnimation(AnimationId animationId);
  void Update() override;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::AnimtionSpriteData> {
  static bool Read(game::AnimtionSpriteData& out, const Json& j, FieldContext& ctx, std::string* err);
  static Json Write(const game::AnimtionSpriteData& v);
};
template <>
struct FieldCodec<game::AnimationData> {
  static bool Read(game::AnimationData& out, const Json& j, FieldContext& ctx, std::string* err);
  static Json Write(const game::AnimationData& v);
};
}  // namespace engine
