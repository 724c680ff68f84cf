#pragma once
// Small scene components that give the flat world its depth:
// - ParallaxController: a background layer that follows the hero's movement by a fraction.
// - CameraBackgroundController: a backdrop that hangs on the main camera after a moment.
// - TextureOffset: scrolls the texture of its renderer (water, lava, clouds) with game time.
// - PropsPositionHelper: a prop (house, tree) with a trigger behind it; it goes half
//   transparent while the hero or an enemy stands behind it, so no one vanishes there, and
//   its animation starts at a random moment so a row of them does not sway in step. A
//   house's roof is a tile layer of the map (`tileLayer`), tinted the same way.
// - HouseRoof: sizes a roof's trigger to the map rectangle it was drawn as.
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include "engine/content/MapShape.h"

namespace engine {
class Animator;
class SpriteRenderer;
class TileLayerRenderer;
}  // namespace engine

namespace game {

enum class ParallaxType { X = 0, Y = 1, XY = 2 };
ENGINE_ENUM_NAMES(ParallaxType, {{"X", ParallaxType::X}, {"Y", ParallaxType::Y}, {"XY", ParallaxType::XY}})

class ParallaxController : public engine::Component {
  ENGINE_CLASS(ParallaxController)

 public:
  float speed = 1;
  engine::Vec3 initialPosition;
  ParallaxType parallaxType = ParallaxType::X;
  // x and y scale the hero's movement; the layer moves by speedCoefficient times the change.
  engine::Vec3 factor;
  float offsetZ = 0;  // depth drift per frame
  float damp = 0.4f;
  float speedCoefficient = 0;
  engine::Vec3 lastpos;
  engine::Vec3 vel;

  void Start() override;
  void LateUpdate() override;

 private:
  bool _started = false;
};

class CameraBackgroundController : public engine::Component {
  ENGINE_CLASS(CameraBackgroundController)

 public:
  engine::Ref<engine::GameObject> parallaxController;
  float offsetZ = 0;

  void Start() override;

 private:
  engine::Routine _Attach();
};

class TextureOffset : public engine::Component {
  ENGINE_CLASS(TextureOffset)

 public:
  bool onY = false;
  float scrollSpeed = 0;  // texture widths (or heights) per second
  std::string sortingLayer;

  void Start() override;
  void Update() override;
};

class PropsPositionHelper : public engine::Component {
  ENGINE_CLASS(PropsPositionHelper)

 public:
  int multiplier = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float cameraZFactor = 0.24f;
  float eulery = 0;
  float positionZ = 0;
  engine::Ref<engine::Animator> animator;
  bool enterEnemy = false;
  bool enterPlayer = false;
  // The name of a map tile layer tinted with the sprite (a house's roof); empty: none.
  std::string tileLayer;

  void Awake() override;
  // Depth by height: the higher on the map, the farther back.
  void SetSprite();

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  // Who stands behind the prop now (the tint follows these).
  int playersBehind() const { return _players; }
  int enemiesBehind() const { return _enemies; }

 private:
  engine::Routine _StartAnimatorLater();
  engine::SpriteRenderer* _Sprite();
  engine::TileLayerRenderer* _Tiles();
  void _Tint(float alpha);
  engine::Ref<engine::TileLayerRenderer> _tiles;

  int _players = 0;
  int _enemies = 0;
};

// The trigger of a roof drawn as a map rectangle: the box collider on the same object takes the
// rectangle's size, so whoever steps under any part of the roof is behind it.
class HouseRoof : public engine::Component, public engine::MapShapeReceiver {
  ENGINE_CLASS(HouseRoof)

 public:
  void OnMapShape(const engine::MapShape& shape) override;
};

}  // namespace game
