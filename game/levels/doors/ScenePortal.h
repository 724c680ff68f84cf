#pragma once
// ScenePortal: a door of a level. When the hero stands in it during play it opens (with or
// without the door animation) and the next level by number is loaded. A door may need a
// key: the first touch of a visit reads the key carried, and the right key unlocks the door
// for good. The return portal is where the hero arrives by a door and never opens for
// leaving. A final-boss fight locks every door of the scene until the boss dies. A door
// whose next level has no scene stays shut and says so over the door; past the last level
// it says that the road ends there.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/effects/AnimatorController.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"
#include "game/levels/keys/KeyObject.h"
#include "game/player/LayerChecker.h"

namespace game {

class ScenePortal : public engine::Component, public IFinalBossStateReporter, public IArrivalPortal {
  ENGINE_CLASS(ScenePortal)
 public:
  bool isReturnPortal = false;
  bool hidePlayer = false;
  engine::Ref<LayerChecker> playerChecker;
  const KeyObject* keyObject = nullptr;
  const KeyObject* currentKey = nullptr;
  engine::Ref<engine::SpriteRenderer> keySpriteRenderer;
  WorldId worldId = WorldId::Nothing;
  SceneId sceneId = SceneId::MainScreen;
  SceneId currentSceneId = SceneId::MainScreen;
  DoorId doorId = DoorId::Nothing;
  bool keyHidden = false;
  bool openingDoor = false;
  bool keyChecked = false;
  bool doorNeedKey = false;
  engine::Ref<engine::GameObject> spawnPosition;
  engine::Ref<AnimatorController> animatorController;
  bool doorIsLocked = false;
  bool doorIsOpen = false;  // never set
  bool doorUpdated = false;
  bool hasDoorAnimation = false;
  bool isActive = false;
  engine::AudioClipHandle openDoorSfx, closeDoorSfx, doorLockedSfx, doorUnlockSfx;
  engine::Ref<engine::Text> floorText;  // not used
  bool openDoor = false;
  // Shown over a door whose next level does not exist while the hero stands in it.
  engine::Ref<engine::GameObject> sealedNotice;
  static constexpr const char* kRoadEndsText = "The road ends here";

  // The portal whose animated opening runs or ran last; the hero walks into it while the
  // next scene loads.
  static engine::Ref<ScenePortal> currentPortal;

  void OpenDoor();
  void CloseDoor();
  void CheckKey();
  void HideKey();
  void UpdateDoorInfo();
  engine::Routine _CloseDoor();

  bool HasSpawnPosition() const { return static_cast<bool>(spawnPosition); }
  engine::Vec2 GetSpawnPosition() const;
  float GetRotationY() const;
  // False when the computed next level has no scene file: the door then stays shut.
  bool LeadsSomewhere() const { return _destinationExists; }

  void FinalBossWasKilled() override { doorIsLocked = false; }
  void StartBossFight() override { doorIsLocked = true; }
  void Desactive() {}

  bool IsReturnPortal() const override { return isReturnPortal; }
  engine::Vec2 SpawnPosition() const override { return GetSpawnPosition(); }
  float SpawnRotationY() const override { return GetRotationY(); }
  engine::RoutineHandle StartCloseDoor() override;

  void Awake() override;
  void LateUpdate() override;

 private:
  void _Play(AnimationId id);
  void _ShowSealed(bool on);
  engine::Routine _Activate();
  engine::Routine _Unlock();
  engine::Routine _OpenDoorAnimated();
  bool _destinationExists = true;
  bool _sealedShown = false;
};

}  // namespace game
