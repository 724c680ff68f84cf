#pragma once
// What the enemy states share: null-safe probe reads, the hero, the behaviour of a state
// even before its first start, facing, the rigid body and navigation agent of the state's
// object, and the "three chances in six" sound.
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class NavMeshAgent2D;
class Random;
}  // namespace engine

namespace game {

class EnemyBehaviour;
class EnemyState;
class LayerChecker;

namespace StateSupport {

// A missing probe sees nothing.
bool Sees(LayerChecker* probe);
// A missing probe counts as seeing: the check it stands for is skipped.
bool SeesOrMissing(LayerChecker* probe);

// The hero's object, or null when there is no hero.
engine::GameObject* Hero();
engine::Vec2 Position(const engine::GameObject* go);
// The hero's world position, when there is a hero.
std::optional<engine::Vec3> HeroPosition();
// 2D distance from the state's object to the hero; 0 without a hero.
float DistanceToHero(const EnemyState& state);

// The state's behaviour; a candidacy can come before the behaviour has started the state once,
// so the behaviour is looked up on the object then (and kept).
EnemyBehaviour* BehaviourOf(EnemyState& state);

// +1 when the state's object faces right, -1 when it faces left.
float Facing(const EnemyState& state);
// Faces right (0) for a positive `dx`, else left (180).
void FaceX(EnemyBehaviour& behaviour, float dx);
// Turns the enemy round (0 <-> 180) with the debug entry the pacing states write.
void TurnAround(EnemyState& state, const char* member, const char* source, int line);

// Takes the object's rigid body as the state's body; false (and nothing changed) without one.
bool TakeBody(EnemyState& state);
// Stops the state's body, when it has one.
void StopBody(EnemyState& state);

// Moves the state's object in world space by `velocity` x this frame's time (the flying
// states ignore bodies, ground and walls).
void Translate(EnemyState& state, engine::Vec2 velocity);
// The sign of an integer drawn in [a, b), 0 counting as +1.
float RandomSign(engine::Random& random, int a, int b);

// The navigation agent of the state's object, taken on first use: its own turning is switched
// off (the behaviour does the facing) and it gets the state's speed. Null when the object has
// no agent; `agent` keeps the one found.
engine::NavMeshAgent2D* TakeAgent(EnemyState& state, engine::Ref<engine::NavMeshAgent2D>& agent, float speed);

// One of `clips` when an integer drawn in [-2, 4) is >= 1. The draw happens even without
// clips or an audio manager, so the generator's sequence does not depend on them.
void MaybePlaySfx(const std::vector<engine::AudioClipHandle>& clips, engine::Random& random);

}  // namespace StateSupport
}  // namespace game
