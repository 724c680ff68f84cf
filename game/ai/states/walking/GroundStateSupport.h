#pragma once
// What the ground and jumping states share: null-safe probe reads, the hero's position, the
// behaviour of a state even before its first start, the "three chances in six" sound, and
// clip fields read from templates as "sprites/<sheet>.json#<clip>".
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteSheet.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace game {

class EnemyBehaviour;
class EnemyState;
class LayerChecker;

namespace GroundStates {

// A missing probe sees nothing.
bool Sees(LayerChecker* probe);
// A missing probe counts as seeing: the check it stands for is skipped.
bool SeesOrMissing(LayerChecker* probe);

// The hero's object, or null when there is no hero.
engine::GameObject* Hero();
engine::Vec2 Position(const engine::GameObject* go);

// The state's behaviour; a candidacy can come before the behaviour has started the state once.
EnemyBehaviour* BehaviourOf(EnemyState& state);

// One of `clips` when an integer drawn in [-2, 4) is >= 1. The draw happens even without
// clips or an audio manager, so the generator's sequence does not depend on them.
void MaybePlaySfx(const std::vector<engine::AudioClipHandle>& clips, engine::Random& random);

// "sprites/slime.json#Walk" (or null / "" for none) to a clip that lives as long as the process.
bool ReadClip(const engine::AnimationClip*& out, const engine::Json& j, std::string* err);

}  // namespace GroundStates
}  // namespace game

// A registered clip field: r.Setter(name, ...) that reads through GroundStates::ReadClip.
#define GROUND_STATE_CLIP_FIELD(Type, name, member)                                                            \
  r.Setter(name, [](Type& s, const engine::Json& j, engine::FieldContext&, std::string* err) {                  \
    return game::GroundStates::ReadClip(s.member, j, err);                                                     \
  })
