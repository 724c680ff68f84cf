#pragma once
// The page that covers every scene change: the load sequence fades it in before the old
// scene goes and fades it out (destroying it) once the hero stands in the new one. It shows
// how far the load has got on a bar. Singleton, template "UI/Screens/LoadingScreen",
// survives scene loads; the next access after HideScreen builds a fresh one.
#include <memory>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class LoadingScreen : public engine::Component, public ILoadingScreen, public ISceneStateReporter {
  ENGINE_CLASS(LoadingScreen)
 public:
  static LoadingScreen* instance();

  engine::Ref<engine::GameObject> tumboSprite;
  engine::Ref<engine::GameObject> aliceSprite;
  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  engine::Ref<engine::Image> progressBar;  // a filled image

  engine::Routine ShowScreen();
  engine::Routine HideScreen();
  engine::RoutineHandle StartShowScreen() override { return StartRoutine(ShowScreen()); }
  engine::RoutineHandle StartHideScreen() override { return StartRoutine(HideScreen()); }

  // The asynchronous load to follow on the bar (the one the load sequence started).
  void TrackLoad(std::weak_ptr<const engine::AsyncOperation> load) { _load = std::move(load); }
  // 0..1: the stage of the load sequence, or the tracked load's own progress when further.
  float progress() const;

  void OnLoadSceneStart() override;
  void OnNewSceneLoaded() override;

  void Awake() override;
  void Update() override;

 private:
  std::weak_ptr<const engine::AsyncOperation> _load;
  float _stage = 0;  // what the sequence has reached
  float _shown = 0;  // what the bar shows, easing towards the stage
};

}  // namespace game
