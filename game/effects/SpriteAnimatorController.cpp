/*
 * Selects an animation record by identifier, keeps a clock running while one is selected, and
 * converts the records to and from JSON for component fields. Both readers fill a fresh record and
 * move it into the target only after all members have been read, so a failed read leaves the
 * target unchanged.
 */
#include "game/effects/SpriteAnimatorController.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

void SpriteAnimatorController::PlayAnimation(AnimationId animationId) {
  // Cleared before the search, so an unknown identifier leaves nothing selected and Update stops
  // the clock.
  currentAnimationData.reset();
  for (const AnimationData& a : animations)
    if (a.animationId == animationId) {
      // This is a copy, so later edits to the animations list do not reach the selected one.
      currentAnimationData = a;
      return;
    }
}

void SpriteAnimatorController::Update() {
  if (!currentAnimationData) return;
  const engine::Time& t = gameObject()->runtime().time;
  // The clock advances only while behind the runtime's, and can pass it by less than one frame: at
  // runtime time 5.00, a clock at 4.99 with a 0.02 s frame becomes 5.01 and then waits.
  if (time < t.time) time += t.deltaTime;
}

}  // namespace game

namespace engine {

namespace {
// Reads member `key` of a record when present; records written by older tools may omit any.
template <class T>
bool Member(const Json& j, const char* key, T& out, FieldContext& ctx, std::string* err) {
  // An absent member counts as success and leaves the default already in out.
  if (!j.contains(key)) return true;
  // On failure the key is put before the message, so err must not be null.
  if (FieldCodec<T>::Read(out, j[key], ctx, err)) return true;
  *err = std::string(key) + ": " + *err;
  return false;
}
}  // namespace

bool FieldCodec<game::AnimtionSpriteData>::Read(game::AnimtionSpriteData& out, const Json& j, FieldContext& ctx,
                                                std::string* err) {
  // The comma operator stores the message first and then makes the returned value false.
  if (!j.is_object()) return *err = std::string("expected a sprite frame record, got ") + JsonTypeName(j), false;
  game::AnimtionSpriteData v;
  if (!Member(j, "sprite", v.sprite, ctx, err) || !Member(j, "position", v.position, ctx, err) ||
      !Member(j, "duration", v.duration, ctx, err))
    return false;
  out = std::move(v);
  return true;
}

Json FieldCodec<game::AnimtionSpriteData>::Write(const game::AnimtionSpriteData& v) {
  return Json{{"sprite", FieldCodec<SpriteHandle>::Write(v.sprite)},
              {"position", FieldCodec<Vec2>::Write(v.position)},
              {"duration", v.duration}};
}

bool FieldCodec<game::AnimationData>::Read(game::AnimationData& out, const Json& j, FieldContext& ctx,
                                           std::string* err) {
  if (!j.is_object()) return *err = std::string("expected an animation record, got ") + JsonTypeName(j), false;
  game::AnimationData v;
  if (!Member(j, "isLoop", v.isLoop, ctx, err) || !Member(j, "animationId", v.animationId, ctx, err) ||
      !Member(j, "spritesData", v.spritesData, ctx, err))
    return false;
  out = std::move(v);
  return true;
}

Json FieldCodec<game::AnimationData>::Write(const game::AnimationData& v) {
  return Json{{"isLoop", v.isLoop},
              {"animationId", FieldCodec<game::AnimationId>::Write(v.animationId)},
              {"spritesData", FieldCodec<std::vector<game::AnimtionSpriteData>>::Write(v.spritesData)}};
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(game::SpriteAnimatorController, "SpriteAnimatorController",
  r.Field("animations", &game::SpriteAnimatorController::animations);)
