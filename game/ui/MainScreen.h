#pragma once
// The title page: continue the saved game or start a new one, the leaderboard, and exit
// behind a confirmation dialog. Once a choice that leaves the page is made, every further
// press is ignored, so one scene load starts however often the buttons are pressed.
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/flow/Identifiers.h"

namespace game {

class DialogUI;

class MainScreen : public engine::Component {
  ENGINE_CLASS(MainScreen)
 public:
  engine::Ref<engine::GameObject> newGameButton;
  engine::Ref<engine::GameObject> exitGameButton;
  engine::Ref<engine::Text> versionGameText;
  engine::Ref<engine::Text> gameButtonText;
  engine::AudioClipHandle music;
  engine::AudioClipHandle clickSfx;
  SceneId currentLevel = SceneId::Level01;
  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  bool active = true;
  // Starts over from the first level; shown only when there is a saved game to continue.
  engine::Ref<engine::GameObject> restartGameButton;

  void ContinueGame();
  void NewGame();
  void InitGame();
  void ShowLeaderboard();
  void ExitGame();
  // The options page over the title.
  void ShowOptions();
  // The Start Over button: asks before InitGame deletes the saved game.
  void StartOver();
  bool leaving() const { return _leaving; }
  // The yes-or-no dialog open over the page (exit or start over), if any.
  DialogUI* openDialog() const { return _dialog.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine _Leave();
  // A yes-or-no dialog over the page; No and Cancel give the page back with the focus on `focusBack`.
  void _Ask(const std::string& title, const std::string& message, engine::Ref<engine::GameObject> focusBack,
            std::function<void()> yes);
  engine::Routine _FadeInAndFocus();
  void _SetInteractable(bool on);
  bool _leaving = false;
  bool _shown = false;
  engine::Ref<DialogUI> _dialog;
  engine::Ref<engine::Button> _lastFocus;
};

}  // namespace game
