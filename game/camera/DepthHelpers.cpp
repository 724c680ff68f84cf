/*
 * Shifts, attaches, scrolls and tints scenery so that flat layers seem to lie at different depths.
 * The components work independently, apart from a roof: HouseRoof sizes the box collider on its
 * object, while PropsPositionHelper counts who is inside a trigger and tints the sprite and tile
 * layer. Parallax works on the change in the hero's position since the last frame, so it needs a
 * starting point before it first moves. Scenery that needs a delay gets it from a routine started
 * in Start or Awake.
 */
#include "game/camera/DepthHelpers.h"

#include "engine/anim/Animator.h"
#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerRenderer.h"
#include "game/flow/Tags.h"
#include "game/player/PlayerController.h"

namespace game {

void ParallaxController::Start() {
  // The map places the layer where it should be with the hero at his start: count movement
  // from there, not from the world's origin, so the layer does not jump on the first frame.
  if (PlayerController* hero = PlayerController::instance()) {
    engine::Vec3 p = hero->transform().position();
    lastpos = {p.x * factor.x, p.y * factor.y, 0};
    _started = true;
  }
}

void ParallaxController::LateUpdate() {
  PlayerController* hero = PlayerController::instance();
  if (!hero) return;
  engine::Vec3 p = hero->transform().position();
  // Covers a hero who was missing at Start: this frame only sets the starting point, and the layer
  // gets no x or y shift.
  if (!_started) {
    lastpos = {p.x * factor.x, p.y * factor.y, 0};
    _started = true;
  }
  const float c = speedCoefficient;
  engine::Transform& t = transform();
  engine::Vec3 own = t.position();
  // The layer moves by the hero's scaled change: with factor 1 and coefficient 0.5, a hero going
  // from 10 to 12 shifts it by 1. lastpos.z is kept at 0, so depth changes by offsetZ alone.
  t.SetPosition({own.x - (lastpos.x - p.x * factor.x) * c, own.y - c * (lastpos.y - p.y * factor.y),
                 own.z - (lastpos.z * c + offsetZ)});
  lastpos = {p.x * factor.x, p.y * factor.y, 0};
}

void CameraBackgroundController::Start() { StartRoutine(_Attach()); }

// The main camera is looked up after the wait, and only once: if there is none by then, the
// backdrop stays where it is. The local position is set after parenting because it is measured
// from the parent.
engine::Routine CameraBackgroundController::_Attach() {
  co_await engine::WaitForSeconds(1);
  engine::Camera* cam = engine::Camera::main();
  if (!cam) co_return;
  transform().SetParent(&cam->transform(), false);
  transform().SetLocalPosition({0, 0, offsetZ});
}

void TextureOffset::Start() {
  // An empty name keeps the renderer's own sorting layer.
  if (sortingLayer.empty()) return;
  if (auto* r = gameObject()->GetComponent<engine::Renderer>()) r->sortingLayerName = sortingLayer;
}

void TextureOffset::Update() {
  auto* r = gameObject()->GetComponent<engine::Renderer>();
  if (!r) return;
  // Computed from total game time rather than added up per frame, so the frame rate does not
  // affect it: speed 0.1 at 30 s gives 3.
  const float shift = static_cast<float>(gameObject()->runtime().time.time) * scrollSpeed;
  r->material().SetVector("_ScrollOffset", onY ? engine::Vec4{0, shift} : engine::Vec4{shift, 0});
}

// Switched off at once and back on after a random 0.1 to 1.4 seconds. The reference is checked
// again after the wait, as the animator may be gone by then.
void PropsPositionHelper::Awake() {
  if (engine::Animator* a = animator.Get()) {
    a->SetEnabled(false);
    StartRoutine(_StartAnimatorLater());
  }
}

engine::Routine PropsPositionHelper::_StartAnimatorLater() {
  co_await engine::WaitForSeconds(gameObject()->runtime().random.Range(0.1f, 1.4f));
  if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
}

engine::SpriteRenderer* PropsPositionHelper::_Sprite() {
  if (!spriteRenderer) spriteRenderer = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
  return spriteRenderer.Get();
}

// Height comes from the parent if there is one, otherwise from this object; at the default factor
// a height of 10 gives depth 2.4. The parent is flattened to z 0 before the sprite's depth is set,
// since moving it afterwards would carry a child sprite along. positionZ is updated even without a
// sprite.
void PropsPositionHelper::SetSprite() {
  multiplier = 1;
  engine::Transform* parent = transform().parent();
  if (parent) eulery = std::abs(parent->eulerAngles().y);
  engine::SpriteRenderer* sprite = _Sprite();
  float h = transform().position().y;
  if (parent) {
    engine::Vec3 pp = parent->position();
    parent->SetPosition({pp.x, pp.y, 0});
    h = pp.y;
  }
  positionZ = h * cameraZFactor * static_cast<float>(multiplier);
  if (!sprite) return;
  engine::Transform& st = sprite->transform();
  engine::Vec3 sp = st.position();
  st.SetPosition({sp.x, sp.y, positionZ});
}

// Searches by object name until a layer is found, then keeps it. If several share the name, the
// last one visited is used.
engine::TileLayerRenderer* PropsPositionHelper::_Tiles() {
  if (!_tiles && !tileLayer.empty())
    for (engine::TileLayerRenderer* r : gameObject()->runtime().FindObjectsOfType<engine::TileLayerRenderer>())
      if (r->gameObject()->name == tileLayer) _tiles = r;
  return _tiles.Get();
}

// Sets the whole colour, so any other tint on the sprite or layer becomes white.
void PropsPositionHelper::_Tint(float alpha) {
  if (engine::SpriteRenderer* sprite = _Sprite()) sprite->color = {1, 1, 1, alpha};
  if (engine::TileLayerRenderer* tiles = _Tiles()) tiles->color = {1, 1, 1, alpha};
}

void HouseRoof::OnMapShape(const engine::MapShape& shape) {
  // An empty rectangle leaves the collider's size as it was.
  if (shape.size.x <= 0 || shape.size.y <= 0) return;
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->size = shape.size;
}

// Half transparent while anyone who can hide behind it is there, opaque once all have left:
// counting who is inside keeps one visitor's leaving from clearing another's tint.
void PropsPositionHelper::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  const std::string& tag = other->gameObject()->tag;
  if (tag == Tags::Enemy) ++_enemies;
  else if (tag == Tags::Player) ++_players;
  else return;
  enterEnemy = _enemies > 0;
  enterPlayer = _players > 0;
  _Tint(0.5f);
}

void PropsPositionHelper::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other) return;
  const std::string& tag = other->gameObject()->tag;
  // The checks against 0 keep an exit without a counted entry from making a count negative, which
  // would hide a later visitor. With the hero and one enemy inside, the hero's leaving gives 0 and
  // 1, so the prop stays half transparent.
  if (tag == Tags::Enemy && _enemies > 0) --_enemies;
  else if (tag == Tags::Player && _players > 0) --_players;
  else return;
  enterEnemy = _enemies > 0;
  enterPlayer = _players > 0;
  if (_enemies == 0 && _players == 0) _Tint(1);
}

}  // namespace game

// lastpos and _started are not registered: they are taken from the hero's position at run time.
ENGINE_REGISTER_COMPONENT(game::ParallaxController, "ParallaxController",
  r.Field("speed", &game::ParallaxController::speed);
  r.Field("initialPosition", &game::ParallaxController::initialPosition);
  r.Field("parallaxType", &game::ParallaxController::parallaxType);
  r.Field("factor", &game::ParallaxController::factor);
  r.Field("offsetZ", &game::ParallaxController::offsetZ);
  r.Field("damp", &game::ParallaxController::damp);
  r.Field("speedCoefficient", &game::ParallaxController::speedCoefficient);)

ENGINE_REGISTER_COMPONENT(game::CameraBackgroundController, "CameraBackgroundController",
  r.Field("parallaxController", &game::CameraBackgroundController::parallaxController);
  r.Field("offsetZ", &game::CameraBackgroundController::offsetZ);)

ENGINE_REGISTER_COMPONENT(game::TextureOffset, "TextureOffset",
  r.Field("onY", &game::TextureOffset::onY);
  r.Field("scrollSpeed", &game::TextureOffset::scrollSpeed);
  r.Field("sortingLayer", &game::TextureOffset::sortingLayer);)

ENGINE_REGISTER_COMPONENT(game::PropsPositionHelper, "PropsPositionHelper",
  r.Field("spriteRenderer", &game::PropsPositionHelper::spriteRenderer);
  r.Field("cameraZFactor", &game::PropsPositionHelper::cameraZFactor);
  r.Field("animator", &game::PropsPositionHelper::animator);
  r.Field("tileLayer", &game::PropsPositionHelper::tileLayer);)

ENGINE_REGISTER_COMPONENT(game::HouseRoof, "HouseRoof", (void)r;)
