/*
 * Gives enemy states stateless helpers for reading probes, finding the hero, turning, moving and
 * playing sounds. The hero is fetched from PlayerController's instance on each call, so no result
 * outlives the hero here. Helpers that need a component look it up on the state's object, and
 * BehaviourOf, TakeBody and TakeAgent store what they find for later calls. StopBody relies on
 * that: it acts only on a body already stored in the state.
 */
#include "game/ai/states/StateSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/audio/AudioManager.h"
#include "game/player/LayerChecker.h"
#include "game/player/PlayerController.h"

namespace game::StateSupport {

bool Sees(LayerChecker* probe) { return probe && probe->isTouching(); }

bool SeesOrMissing(LayerChecker* probe) { return !probe || probe->isTouching(); }

engine::GameObject* Hero() {
  PlayerController* hero = PlayerController::instance();
  return hero ? hero->gameObject() : nullptr;
}

engine::Vec2 Position(const engine::GameObject* go) { return go->transform().position().xy(); }

std::optional<engine::Vec3> HeroPosition() {
  if (engine::GameObject* hero = Hero()) return hero->transform().position();
  return std::nullopt;
}

float DistanceToHero(const EnemyState& state) {
  std::optional<engine::Vec3> hero = HeroPosition();
  // 0 also reads as standing on the hero, so a caller that must tell the two apart should test
  // HeroPosition first.
  if (!hero) return 0;
  return engine::Vec2::Distance(state.transform().position().xy(), hero->xy());
}

EnemyBehaviour* BehaviourOf(EnemyState& state) {
  if (EnemyBehaviour* b = state.enemyBehaviour()) return b;
  EnemyBehaviour* b = state.GetComponent<EnemyBehaviour>();
  if (b) state.SetEnemyGameObject(b);
  return b;
}

float Facing(const EnemyState& state) { return engine::mathf::Sign(state.transform().right().x); }

void FaceX(EnemyBehaviour& behaviour, float dx) { behaviour.SetRotationY(dx > 0 ? 0.f : 180.f); }

void TurnAround(EnemyState& state, const char* member, const char* source, int line) {
  EnemyBehaviour* b = BehaviourOf(state);
  if (!b) return;
  // Any angle other than exactly 0 counts as turned, so 180 goes back to 0.
  if (state.transform().eulerAngles().y != 0) {
    b->AppendLog("CHANGE DIRECTION TO 0", member, source, line);
    b->SetRotationY(0);
  } else {
    b->AppendLog("CHANGE DIRECTION TO 180", member, source, line);
    b->SetRotationY(180);
  }
}

bool TakeBody(EnemyState& state) {
  auto* body = state.GetComponent<engine::Rigidbody2D>();
  if (body) state.SetRigidBody2D(body);
  return body != nullptr;
}

void StopBody(EnemyState& state) {
  if (engine::Rigidbody2D* body = state._rigidbody2D.Get()) body->SetVelocity({0, 0});
}

void Translate(EnemyState& state, engine::Vec2 velocity) {
  const float dt = state.gameObject()->runtime().time.deltaTime;
  state.transform().SetPosition(state.transform().position() + engine::Vec3(velocity * dt));
}

float RandomSign(engine::Random& random, int a, int b) {
  // Range(-2, 2) gives -2, -1, 0 or 1: two negatives and two that count as +1, an even chance.
  return engine::mathf::Sign(static_cast<float>(random.Range(a, b)));
}

engine::NavMeshAgent2D* TakeAgent(EnemyState& state, engine::Ref<engine::NavMeshAgent2D>& agent, float speed) {
  // The setup runs only when the agent is first found, so a later call with another speed leaves
  // the agent's speed as it was.
  if (!agent) {
    agent = state.GetComponent<engine::NavMeshAgent2D>();
    if (engine::NavMeshAgent2D* a = agent.Get()) {
      a->updateRotation = false;
      a->updateUpAxis = false;
      a->speed = speed;
    }
  }
  return agent.Get();
}

void MaybePlaySfx(const std::vector<engine::AudioClipHandle>& clips, engine::Random& random) {
  // The draw has to stay left of the ||, or an empty list would skip it. -2, -1 and 0 stay silent;
  // 1, 2 and 3 play.
  if (random.Range(-2, 4) < 1 || clips.empty()) return;
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySfx(clips);
}

}  // namespace game::StateSupport
