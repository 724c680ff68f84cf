/*
 * Moves the camera towards a clamped point near the hero, with shakes laid on top. An area's
 * record arrives through SetBoundaries, which also measures the view; LateUpdate then lets _Follow
 * run each frame while record, view size and target exist. Scripted moves set movingCamera, which
 * holds _Follow off until StopMoveCamera clears it. Following and scripted moves write the same
 * clamp limit fields, but smooth with separate velocities (velDamp and vel). Shakes only set
 * parameters and a flag, which _Follow turns into an offset.
 */
#include "game/camera/CameraController.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/flow/Tags.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
engine::Ref<CameraController>& Cache() {
  static engine::Ref<CameraController> cache;
  return cache;
}

// Lower bound first, so it wins when the bounds cross.
float ClampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Without a runtime or a GameManager the state counts as Loading: LateUpdate accepts that,
// SetBoundaries does not.
GameState CurrentState() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  GameManager* gm = rt ? rt->FindObjectOfType<GameManager>() : nullptr;
  return gm ? gm->gameState : GameState::Loading;
}
}  // namespace

CameraController* CameraController::instace() {
  // An empty reference triggers a new search on each call, so a controller that appears later is
  // still found.
  if (!Cache())
    if (engine::Runtime* rt = engine::Runtime::TryCurrent()) Cache() = rt->FindObjectOfType<CameraController>();
  return Cache().Get();
}

void CameraController::Awake() {
  // The freeze flags are saved here because _Unfreeze overwrites them and later restores these
  // copies.
  initialFrezeX = freezeCameraX;
  initialFrezeY = freezeCameraY;
  shakeVector = {};
  // A tagged hero replaces any target set beforehand; if none is found, that target stays.
  if (engine::GameObject* hero = gameObject()->runtime().FindWithTag(Tags::Player)) {
    targetTransform = hero;
    targetPosition = hero->transform().position();
  }
  initialPos = transform().position().xy();
}

void CameraController::Start() { StartRoutine(_MeasureLater()); }

// cameraSize stays null until this measurement, unless SetBoundaries measures first, and
// LateUpdate does not follow while it is null.
engine::Routine CameraController::_MeasureLater() {
  co_await engine::WaitForSeconds(0.1f);
  GetCameraSize();
}

// Stores the view's edges relative to this object, so they stay valid as it moves: at x 50 with
// 42..58 visible, the range is -8..8. The main camera is preferred, then one on this object; with
// neither, the previous size is kept.
void CameraController::GetCameraSize() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) cam = GetComponent<engine::Camera>();
  if (!cam) return;
  const engine::Vec3 own = transform().position();
  auto size = std::make_shared<CameraSize>();
  size->boundaryX.min = cam->ViewportToWorldPoint({0, 0, 0}).x - own.x;
  size->boundaryX.max = cam->ViewportToWorldPoint({1, 0, 0}).x - own.x;
  size->boundaryY.min = cam->ViewportToWorldPoint({0, 0, 0}).y - own.y;
  size->boundaryY.max = cam->ViewportToWorldPoint({0, 1, 0}).y - own.y;
  cameraSize = std::move(size);
}

void CameraController::SetBoundaries(std::shared_ptr<BoundaryData> data) {
  if (CurrentState() != GameState::InGame) return;
  // The pointer itself is stored because BoundariesUpdated compares identity, not values: an equal
  // copy would not be recognised by its area.
  boundaryData = std::move(data);
  GetCameraSize();
  StartRoutine(_Unfreeze());
  boundariesUpdated = true;
}

// Gives a frozen camera two seconds to follow inside the new limits. Once the saved flags are
// back, _Follow aims each frozen axis at initialPos again.
engine::Routine CameraController::_Unfreeze() {
  freezeCameraX = false;
  freezeCameraY = false;
  co_await engine::WaitForSeconds(2.0f);
  freezeCameraX = initialFrezeX;
  freezeCameraY = initialFrezeY;
}

void CameraController::UpdatePosition(engine::Vec2 pos) {
  transform().SetPosition({pos.x, pos.y, 0});
  targetPosition = {pos.x, pos.y, 0};
}

// Keeps the working depth and leaves targetPosition alone, unlike UpdatePosition.
void CameraController::SetInPosition(engine::Vec2 position) { transform().SetPosition({position.x, position.y, offSetZ}); }

// The wave parameters go into fields because _Follow reads them every frame while the shake lasts;
// the routine only times it.
void CameraController::_StartShake(float amplitude, engine::Vec2 factor, float duration, float speed) {
  shakeAmplitude = amplitude;
  shakeFactor = factor;
  shakeDuration = duration;
  shakeSpeed = speed;
  StartRoutine(_ShakeCamera(duration));
}

// Speed is in radians per second: 64 for 0.2 s is 12.8 radians, about two swings, while 210 for
// 0.4 s is 84, about thirteen.
void CameraController::ShakeVerticalCameraSmooth() { _StartShake(0.7f, {0, 1}, 0.2f, 64); }
void CameraController::ShakeVerticalCameraMedium() { _StartShake(4, {0, 1}, 0.4f, 210); }
void CameraController::ShakeVerticalCameraHeavy() { _StartShake(7, {0, 1}, 0.4f, 220); }

engine::Routine CameraController::_ShakeCamera(float duration) {
  cameraIsShaking = true;
  co_await engine::WaitForSeconds(duration);
  cameraIsShaking = false;
  // Cleared here because _Follow adds shakeVector even when no shake is running; a leftover value
  // would keep the camera off its target.
  shakeVector = {};
}

// Compares the right vector with (1, 0, 0), so any turn beyond the tolerance counts as left, such
// as (-1, 0, 0) after a half turn about y. No hero counts as facing right.
bool CameraController::_HeroFacesLeft() const {
  PlayerController* hero = PlayerController::instance();
  if (!hero) return false;
  const engine::Vec3 right = hero->transform().right();
  return std::fabs(right.x - 1) > 1e-4f || std::fabs(right.y) > 1e-4f || std::fabs(right.z) > 1e-4f;
}

void CameraController::LateUpdate() {
  const GameState state = CurrentState();
  if (state != GameState::InGame && state != GameState::Loading) return;
  if (!boundariesUpdated || !targetTransform || movingCamera || !boundaryData || !cameraSize) return;
  _Follow(gameObject()->runtime().time.deltaTime);
}

void CameraController::_Follow(float dt) {
  if (cameraIsShaking) {
    const float t = static_cast<float>(gameObject()->runtime().time.time);
    const float wave = std::cos(t * shakeSpeed) * shakeAmplitude;
    shakeVector = {shakeFactor.x * wave, shakeFactor.y * wave, 0};
  }
  // The four flags are one-shot requests, cleared as they are served. This one uses the shake
  // fields as they stand; the other three overwrite them with presets.
  if (shake) {
    shake = false;
    StartRoutine(_ShakeCamera(shakeDuration));
  }
  if (smallShake) {
    smallShake = false;
    ShakeVerticalCameraSmooth();
  }
  if (mediumShake) {
    mediumShake = false;
    ShakeVerticalCameraMedium();
  }
  if (heavyShake) {
    heavyShake = false;
    ShakeVerticalCameraHeavy();
  }

  const BoundaryData& area = *boundaryData;
  CameraSize& view = *cameraSize;
  // Limits for the camera's centre that keep the view's edges inside the area: area 0..40 with
  // view -8..8 allows 8..32.
  minLimitClampX = area.boundaryX.min - view.boundaryX.min;
  maxLimitClampX = area.boundaryX.max - view.boundaryX.max;
  minLimitClampY = area.boundaryY.min - view.boundaryY.min;
  maxLimitClampY = area.boundaryY.max - view.boundaryY.max;

  float x = targetTransform->transform().position().x;
  float y = lastPositionGroundY;
  float ux = maxLimitClampX, uy = maxLimitClampY;

  SIZE_X = std::fabs(area.boundaryX.min - area.boundaryX.max);
  // An area narrower than the view gives crossed limits: 0..10 with view -8..8 gives 8 and 2. The
  // view's left edge is then put on the area's left edge (x = 8), and the upper bound grows by the
  // view's width to 18, which uncrosses the pair and leaves room for the look-ahead.
  if (SIZE_X < view.GetSIzeX()) {
    x = minLimitClampX;
    ux += view.GetSIzeX();
  }
  SIZE_Y = std::fabs(area.boundaryY.min - area.boundaryY.max);
  if (SIZE_Y < view.GetSIzeY()) {
    y = minLimitClampY;
    uy += view.GetSIzeY();
  }

  const float d = _HeroFacesLeft() ? -1.f : 1.f;
  engine::Vec3 target{ClampLowFirst(x + separation.x * d, minLimitClampX, ux),
                      ClampLowFirst(y + separation.y, minLimitClampY, uy), offSetZ};
  // Set after clamping, so a frozen axis ignores the area's limits.
  if (freezeCameraY) target.y = initialPos.y;
  if (freezeCameraX) target.x = initialPos.x;
  targetPosition = target;

  // The shake is added only to the smoothing goal: it is damped like other motion, and
  // targetPosition stays free of it.
  transform().SetPosition(engine::mathf::SmoothDamp(transform().position(), targetPosition + shakeVector, velDamp, 0.3f, dt));

  // Recorded last, so the height used above is the one from the previous followed frame.
  if (PlayerController* hero = PlayerController::instance()) lastPositionGroundY = hero->transform().position().y;
}

// Reads cameraSize unchecked; callers must make sure it is set.
void CameraController::_VerticalLimits(const BoundaryData& area) {
  minLimitClampY = area.boundaryY.min - cameraSize->boundaryY.min;
  maxLimitClampY = area.boundaryY.max - cameraSize->boundaryY.max;
}

engine::RoutineHandle CameraController::StartMoveCameraToTarget(engine::Vec2 target) {
  return StartRoutine(_MoveCameraToTarget(target));
}
engine::RoutineHandle CameraController::StartMoveCameraToTargetFree(engine::Vec2 target) {
  return StartRoutine(_MoveCameraToTargetFree(target));
}
engine::RoutineHandle CameraController::StartMoveCameraToRoomSmoth(std::shared_ptr<BoundaryData> room) {
  return StartRoutine(_MoveCameraToRoomSmoth(std::move(room)));
}

engine::Routine CameraController::_MoveCameraToTarget(engine::Vec2 target) {
  movingCamera = true;
  // Arrival is judged by x alone. The limits are worked out anew each pass, since the area or view
  // size may change during the move.
  while (std::fabs(target.x - transform().position().x) > 0.1f) {
    float y = target.y;
    if (boundaryData && cameraSize) {
      _VerticalLimits(*boundaryData);
      y = ClampLowFirst(target.y, minLimitClampY, maxLimitClampY);
    }
    const float dt = gameObject()->runtime().time.deltaTime;
    transform().SetPosition(engine::mathf::SmoothDamp(transform().position(), {target.x, y, offSetZ}, vel, 0.4f, dt));
    co_await engine::NextFrame();
  }
}

engine::Routine CameraController::_MoveCameraToTargetFree(engine::Vec2 target) {
  movingCamera = true;
  // Counts the distance on both axes and smooths over 1.0 instead of 0.4, so it travels more
  // slowly than _MoveCameraToTarget.
  while (engine::Vec2::Distance(target, transform().position().xy()) > 0.1f) {
    float y = target.y;
    if (boundaryData && cameraSize) {
      _VerticalLimits(*boundaryData);
      y = ClampLowFirst(target.y, minLimitClampY, maxLimitClampY);
    }
    const float dt = gameObject()->runtime().time.deltaTime;
    transform().SetPosition(engine::mathf::SmoothDamp(transform().position(), {target.x, y, offSetZ}, vel, 1.0f, dt));
    co_await engine::NextFrame();
  }
}

// The by-value pointer lives in the coroutine's frame, so the room's record outlasts each wait.
// Without a hero the point (0, 0) is clamped into the room instead.
engine::Routine CameraController::_MoveCameraToRoomSmoth(std::shared_ptr<BoundaryData> room) {
  movingCamera = true;
  if (!room || !cameraSize) co_return;
  auto targetFor = [this, room](engine::Vec2 hero) {
    minLimitClampX = room->boundaryX.min - cameraSize->boundaryX.min;
    maxLimitClampX = room->boundaryX.max - cameraSize->boundaryX.max;
    _VerticalLimits(*room);
    return engine::Vec3{ClampLowFirst(hero.x, minLimitClampX, maxLimitClampX),
                        ClampLowFirst(hero.y, minLimitClampY, maxLimitClampY), offSetZ};
  };
  auto heroPosition = [] {
    PlayerController* hero = PlayerController::instance();
    return hero ? hero->transform().position().xy() : engine::Vec2{};
  };
  engine::Vec3 target = targetFor(heroPosition());
  while (std::fabs(target.x - transform().position().x) > 0.1f) {
    target = targetFor(heroPosition());
    transform().SetPosition(target);
    co_await engine::NextFrame();
  }
}

}  // namespace game

// A shake flag set through its field here is served by the next _Follow.
ENGINE_REGISTER_COMPONENT(game::CameraController, "CameraController",
  r.Field("freezeCameraX", &game::CameraController::freezeCameraX);
  r.Field("freezeCameraY", &game::CameraController::freezeCameraY);
  r.Field("separation", &game::CameraController::separation);
  r.Field("offSetZ", &game::CameraController::offSetZ);
  r.Field("shake", &game::CameraController::shake);
  r.Field("smallShake", &game::CameraController::smallShake);
  r.Field("mediumShake", &game::CameraController::mediumShake);
  r.Field("heavyShake", &game::CameraController::heavyShake);
  r.Field("shakeFactor", &game::CameraController::shakeFactor);
  r.Field("shakeDuration", &game::CameraController::shakeDuration);
  r.Field("shakeSpeed", &game::CameraController::shakeSpeed);
  r.Field("shakeAmplitude", &game::CameraController::shakeAmplitude);
  r.Field("targetTransform", &game::CameraController::targetTransform);)
