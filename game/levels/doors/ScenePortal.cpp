/*
 * Runs a door that leads to the next level when the hero touches it. Awake works out the
 * destination and the key state; a second later LateUpdate begins to act on the hero's touch, in a
 * fixed order: a needed key first, then a missing destination, then opening. CheckKey and _Unlock
 * clear the need for a key, after which OpenDoor asks SceneHelper to load the scene, either at
 * once or after an animation. Latches such as keyChecked, _sealedShown and openDoor keep the
 * per-frame check from repeating sounds and loads.
 */
#include "game/levels/doors/ScenePortal.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "game/flow/SceneHelper.h"
#include "game/flow/SceneIds.h"
#include "game/levels/LevelServices.h"
#include "game/levels/keys/KeyRepository.h"
#include "game/player/PlayerController.h"

namespace game {

// Set when an animated opening starts; the hero's lookup below reads it and returns null while
// there is no such portal.
engine::Ref<ScenePortal> ScenePortal::currentPortal;

namespace {

bool SceneExists(SceneId id) {
  const auto value = static_cast<int32_t>(id);
  // The range is tested first, so an id outside the levels, such as the one after the last, never
  // reaches the file lookup.
  if (value < 1 || value > kLastLevel) return false;
  std::error_code ec;
  return std::filesystem::exists(engine::Content::SceneFile(SceneName(id)), ec);
}

// The hero walks towards the door being opened while the next scene loads.
const bool kPortalLookup = (PlayerController::SetCurrentPortalLookup([]() -> engine::GameObject* {
                              ScenePortal* p = ScenePortal::currentPortal.Get();
                              return p ? p->gameObject() : nullptr;
                            }),
                            true);

}  // namespace

void ScenePortal::Awake() {
  doorId = DoorId::DoorA;
  currentSceneId = GetCurrentSceneId();
  // The door leads one level on: in scene 5 the destination is 6. A value the field held before
  // Awake is replaced, as is doorId.
  sceneId = static_cast<SceneId>(static_cast<int32_t>(currentSceneId) + 1);
  _destinationExists = SceneExists(sceneId);
  // The last level's door is shut by design: no warning, and the notice says the road ends.
  const bool pastTheLastLevel = static_cast<int32_t>(sceneId) > kLastLevel;
  // The search includes inactive children, since the notice may be switched off.
  if (pastTheLastLevel && sealedNotice)
    if (auto* label = sealedNotice->GetComponentInChildren<engine::Text>(true)) label->text = kRoadEndsText;
  if (!_destinationExists && !isReturnPortal && !pastTheLastLevel)
    engine::Log::Warning("ScenePortal '", gameObject()->name, "' in ", SceneName(currentSceneId), ": the next level ",
                         SceneName(sceneId), " does not exist, so this door stays shut");
  _ShowSealed(false);
  UpdateDoorInfo();
  StartRoutine(_Activate());
}

engine::Routine ScenePortal::_Activate() {
  co_await engine::WaitForSeconds(1.0f);
  isActive = true;
}

void ScenePortal::_Play(AnimationId id) {
  if (animatorController) animatorController->PlayAnimation(id);
}

void ScenePortal::_ShowSealed(bool on) {
  // Recorded even without a notice object, because LateUpdate relies on it to play the locked
  // sound once per visit.
  _sealedShown = on;
  if (sealedNotice) sealedNotice->SetActive(on);
}

void ScenePortal::UpdateDoorInfo() {
  doorNeedKey = false;
  // Without a key object neither branch below runs, and doorIsLocked keeps the value it had.
  const bool locked = keyObject && !KeyRepository::DoorIsUnlocked(keyObject->keyId);
  if (keySpriteRenderer) keySpriteRenderer->gameObject()->SetActive(false);
  if (keyObject && locked) {
    doorNeedKey = true;
    if (keySpriteRenderer && keyObject->keySprite) keySpriteRenderer->sprite = keyObject->keySprite;
    HideKey();
    _Play(AnimationId::Locked);
    doorIsLocked = true;
  } else if (keyObject) {
    _Play(AnimationId::Unlocked);
    doorIsLocked = false;
  }
  KeyRepository* repository = KeyRepository::instance();
  currentKey = repository ? repository->LoadCurrentKey() : nullptr;
}

void ScenePortal::HideKey() {
  keyChecked = false;
  keyHidden = true;
  if (keySpriteRenderer) keySpriteRenderer->gameObject()->SetActive(false);
}

void ScenePortal::LateUpdate() {
  if (level::State() != GameState::InGame || !isActive || isReturnPortal) return;
  const bool heroHere = playerChecker && playerChecker->isTouching();
  // Leaving the door hides the key and clears keyChecked, so the next touch checks again;
  // keyHidden stops this from repeating each frame.
  if (playerChecker && !heroHere && doorNeedKey && !keyHidden) HideKey();
  if (!heroHere) {
    if (_sealedShown) _ShowSealed(false);
    return;
  }
  if (doorNeedKey) {
    CheckKey();
    return;
  }
  if (!_destinationExists) {
    if (!_sealedShown) {
      _ShowSealed(true);
      _Play(AnimationId::Locked);
      level::PlaySfx(doorLockedSfx);
    }
    return;
  }
  if (!openDoor) {
    openDoor = true;
    OpenDoor();
  }
}

void ScenePortal::CheckKey() {
  // openingDoor still holds if the hero steps away during the unlock and HideKey clears
  // keyChecked; without it a second _Unlock could start.
  if (keyChecked || openingDoor) return;
  if (!doorUpdated) {
    UpdateDoorInfo();
    doorUpdated = true;
  }
  // These two follow the update because UpdateDoorInfo can call HideKey, which sets both the other
  // way.
  keyHidden = false;
  keyChecked = true;
  if (keyObject && currentKey == keyObject) {
    openingDoor = true;
    StartRoutine(_Unlock());
    return;
  }
  level::PlaySfx(doorLockedSfx);
  if (keySpriteRenderer) keySpriteRenderer->gameObject()->SetActive(true);
}

engine::Routine ScenePortal::_Unlock() {
  level::PlaySfx(doorUnlockSfx);
  if (KeyRepository* repository = KeyRepository::instance()) repository->UnlockDoor(keyObject);
  doorIsLocked = false;
  _Play(AnimationId::Open);
  co_await engine::WaitForSeconds(1.0f);
  // Cleared last: while it is true LateUpdate stops at CheckKey, so the door can't open until the
  // unlock animation has had its second.
  doorNeedKey = false;
}

void ScenePortal::OpenDoor() {
  if (doorIsLocked) return;
  engine::Log::Info("OpenDoor 4");
  PlayerController* hero = PlayerController::instance();
  if ((keyObject || hidePlayer) && hero) hero->Hide();
  if (doorIsOpen) return;
  if (GameManager* gm = level::Manager()) gm->OpeningDoor();
  if (hasDoorAnimation) {
    StartRoutine(_OpenDoorAnimated());
    return;
  }
  if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(sceneId, doorId);
}

engine::Routine ScenePortal::_OpenDoorAnimated() {
  currentPortal = this;
  if (PlayerController* hero = PlayerController::instance()) hero->UpdatePositionX(transform().position().x);
  level::PlaySfx(openDoorSfx);
  _Play(AnimationId::OpenDoor);
  co_await engine::WaitForSeconds(0.2f);
  co_await engine::WaitForSeconds(0.2f);
  _Play(AnimationId::CloseDoor);
  co_await engine::WaitForSeconds(1.0f);
  // Reached about 1.4 s after the start (0.2 + 0.2 + 1.0), which gives both door animations time
  // before the scene changes.
  if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(sceneId);
}

void ScenePortal::CloseDoor() { StartCloseDoor(); }

engine::RoutineHandle ScenePortal::StartCloseDoor() {
  level::PlaySfx(closeDoorSfx);
  return StartRoutine(_CloseDoor());
}

engine::Routine ScenePortal::_CloseDoor() {
  level::PlaySfx(openDoorSfx);
  // Without a door animation the routine ends after the sound; no scene is loaded on this path.
  if (!hasDoorAnimation) co_return;
  _Play(AnimationId::OpenDoor);
  co_await engine::WaitForSeconds(0.2f);
  co_await engine::WaitForSeconds(0.2f);
  _Play(AnimationId::CloseDoor);
}

engine::Vec2 ScenePortal::GetSpawnPosition() const {
  const engine::Transform& t = spawnPosition ? spawnPosition->transform() : transform();
  return t.position().xy();
}

// Without a spawn point the position falls back to the door's own, but the rotation falls back to
// 0.
float ScenePortal::GetRotationY() const { return spawnPosition ? spawnPosition->transform().eulerAngles().y : 0.f; }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ScenePortal, "ScenePortal",
  r.Field("isReturnPortal", &game::ScenePortal::isReturnPortal);
  r.Field("hidePlayer", &game::ScenePortal::hidePlayer);
  r.Field("playerChecker", &game::ScenePortal::playerChecker);
  r.Field("keyObject", &game::ScenePortal::keyObject);
  r.Field("keySpriteRenderer", &game::ScenePortal::keySpriteRenderer);
  r.Field("worldId", &game::ScenePortal::worldId);
  r.Field("sceneId", &game::ScenePortal::sceneId);
  r.Field("doorId", &game::ScenePortal::doorId);
  r.Field("spawnPosition", &game::ScenePortal::spawnPosition);
  r.Field("animatorController", &game::ScenePortal::animatorController);
  r.Field("hasDoorAnimation", &game::ScenePortal::hasDoorAnimation);
  r.Field("openDoorSfx", &game::ScenePortal::openDoorSfx);
  r.Field("closeDoorSfx", &game::ScenePortal::closeDoorSfx);
  r.Field("doorLockedSfx", &game::ScenePortal::doorLockedSfx);
  r.Field("doorUnlockSfx", &game::ScenePortal::doorUnlockSfx);
  r.Field("floorText", &game::ScenePortal::floorText);
  r.Field("sealedNotice", &game::ScenePortal::sealedNotice);)
