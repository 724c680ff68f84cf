#pragma once
// The in-game overlay: hearts, coin, score and sword counters, hero level, the key carried,
// the scene name and the level name that fades in for a few seconds after a load. It only
// shows what the rest of the game pushes into it, and counts play time while the game is in
// play, handing it to the save system when a scene is left. One HUD lives for the whole
// process (template "UI/Screens/HUD"); it hides itself in menu scenes and opens the pause
// page on the "Pause" button while the game is in play.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class HUD : public engine::Component, public ISceneStateReporter, public IHudTexts {
  ENGINE_CLASS(HUD)
 public:
  // Searched while the cache is empty; created from its template; survives scene loads.
  static HUD* instance();

  std::vector<engine::Ref<engine::GameObject>> hearts;
  engine::Ref<engine::Image> powerUpIcon;  // not used
  engine::Ref<engine::Image> keyIcon;
  float health = 0;          // not used
  float powerUpsAmount = 0;  // not used
  float timePlaying = 0;
  engine::Ref<engine::Text> sceneText;
  engine::Ref<engine::Text> heroLevelText;
  engine::Ref<engine::Text> levelText;  // carries a UIFadeAnimation ("FadeIn", "FadeOut")
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> swordText;

  // The level name shown last.
  static std::string levelNameStatic;

  void UpdateHearts(int health);
  void UpdateCoinsText(int coins) override;
  void UpdateScoreText(int score) override;
  void UpdateSwordsText(int swords);
  void UpdateHeroLevel(int level);
  // KeyId::None hides the key icon; a key without a sprite of its own shows the default key.
  void UpdateKeyImage(KeyId keyId, engine::SpriteHandle keySprite);
  // Any key object with `keyId` and `sprite` members; null hides the icon.
  template <class KeyObject>
  void UpdateKeyImage(const KeyObject* keyObject) {
    if (!keyObject) return UpdateKeyImage(KeyId::None, nullptr);
    UpdateKeyImage(keyObject->keyId, keyObject->sprite);
  }
  void ShowLevelText(const std::string& levelName);
  void UpdateMainCamera() override {}
  // The on-screen pause button (touch has no Escape); only while the game is in play.
  void OpenPause();
  static SceneId GetCurrentSceneId();

  void OnLoadSceneStart() override;
  void OnNewSceneLoaded() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // "x0042", "SCORE:00120", "x07": zero-filled to a width, wider values in full.
  static std::string Padded(const std::string& prefix, int value, int width);

 private:
  engine::Routine _ShowLevelText(std::string levelName);
  void _UpdatePauseRequest();
  bool _CanPause() const;
  bool _registered = false;
};

}  // namespace game
