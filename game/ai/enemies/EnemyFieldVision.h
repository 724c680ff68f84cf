#pragma once
// Stand-alone vision components an enemy may carry beside its probes; nothing in the game
// reads them, their outputs are for inspection and for components wired in the scenes.
//
// EnemyFieldVisionController: every physics step while active, whether the hero lies in a
// cone in front of the enemy (or, with a 360 degree field, anywhere within range), and in
// which of its consecutive range bands along the line to him. --debug-physics draws the cone
// and the band ends.
//
// The bands are EnemyFieldVisionTrigger assets owned by an EnemyFieldVisionTriggerCollection;
// controllers hold them by weak reference, so a band removed from its collection drops out of
// every controller on its next step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/player/LayerChecker.h"

namespace game {

class EnemyFieldVisionTrigger : public engine::Trackable {
 public:
  std::string name;
  float triggerRange = 12;
  engine::Color rayColor{0, 1, 0, 1};
  bool isTouching = false;
};

class EnemyFieldVisionTriggerCollection : public engine::Component {
  ENGINE_CLASS(EnemyFieldVisionTriggerCollection)

 public:
  // Bands made when the object wakes, one per range (the template's way of listing them).
  std::vector<float> triggerRanges;

  const std::vector<std::unique_ptr<EnemyFieldVisionTrigger>>& GetTriggers() const { return triggers; }
  const std::vector<std::unique_ptr<EnemyFieldVisionTrigger>>& GetEnemyFieldVisionTriggers() const {
    return triggers;
  }
  void AddFieldVisionTrigger(std::unique_ptr<EnemyFieldVisionTrigger> trigger);
  // A new band named "Trgger"; logs "ADDDED " and the new count.
  EnemyFieldVisionTrigger* AddFieldVisionTrigger();
  // Removes the band and destroys it at once.
  void RemoveTrigger(EnemyFieldVisionTrigger* trigger);

  void Awake() override;

 private:
  std::vector<std::unique_ptr<EnemyFieldVisionTrigger>> triggers;
};

class EnemyFieldVisionController : public engine::Component {
  ENGINE_CLASS(EnemyFieldVisionController)

 public:
  bool active = false;
  float frontVisionRange = 5;
  float backVisionRange = 6;
  bool objectSpotted = false;
  float dot = 0;
  float fieldAngle = 10;
  bool playerIsInEnemyVision = false;
  bool playerSpottedFirstTime = false;
  engine::Vec2 directionToPlayer;
  LayerMask targetLayerMask;
  bool rightAngles = false;
  bool parentWatchingRight = true;
  std::vector<engine::Ref<EnemyFieldVisionTrigger>> visionTriggers;
  std::vector<bool> touching;
  // Where the bands come from when the object starts (templates cannot name assets).
  engine::Ref<EnemyFieldVisionTriggerCollection> triggerCollection;

  void Activate() { active = true; }
  void Desactivate() { active = false; }
  void InitTouches();
  void Raycasting1();
  void CheckTriggers();

  void Start() override;
  void FixedUpdate() override;

 private:
  void _DrawCone() const;
  void _DropRemovedTriggers();
};

namespace AIEnemies::EnemyFieldVision {

// VisionType: the same values and meanings as LayerCheckerType.
enum class VisionType : int32_t { Ray = 0, Circle = 1, Square = 2, StaticRayCast = 3, AutomaticRayCast = 4 };

class EnemyVisionObject {
 public:
  bool onlyX = false;
  bool onlyY = false;
  float visionRange = 12;
  engine::Color rayColor{0, 1, 0, 1};
};

enum class TriggerType : int32_t { Attack = 0, Chase = 1, Alert = 2 };

// Scene wiring for vision bands: listeners take the band's kind. Nothing raises it yet.
struct TriggerEvent {
  std::vector<std::function<void(TriggerType)>> listeners;
  void Invoke(TriggerType type) const {
    for (const auto& l : listeners) l(type);
  }
};

struct EnemyVisionTrigger {
  float triggerRange = 3;
  engine::Color rayColor{0, 1, 0, 1};
  TriggerType triggerType = TriggerType::Attack;
  TriggerEvent triggerEvent;
  bool isTouching = false;
};

// A vision probe: a LayerChecker (same fields, queries and contracts, its type read as a
// VisionType) that can also tell whether what it touches lies within a vision range.
class EnemyFieldVisionController : public LayerChecker {
  ENGINE_CLASS(AIEnemiesEnemyFieldVisionController)

 public:
  std::vector<EnemyVisionObject> enemyVisionObjects;

  void SetVisionType(VisionType type) { layerCheckerType = static_cast<LayerCheckerType>(type); }
  VisionType GetVisionType() const { return static_cast<VisionType>(layerCheckerType); }
  void InitVisions(std::vector<EnemyVisionObject> visions) { enemyVisionObjects = std::move(visions); }
  // Queries afresh; true when the touched object lies strictly between 0 and the range
  // (vertical gap only with onlyX, horizontal gap only with onlyY, never with both). A
  // missing vision object logs "ERROR VISION NULL:" and is false.
  bool InVision(const EnemyVisionObject* enemyVision);
};

}  // namespace AIEnemies::EnemyFieldVision
}  // namespace game
