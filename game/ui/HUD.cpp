/*
 * Keeps the overlay's texts and icons current and turns input into pause requests. Other code
 * pushes values through the Update... methods, while the per-frame Update counts play time,
 * switches the canvas and decides what happens to a pending pause request. The scene callbacks
 * carry timePlaying to and from the save system around a load. Awake and OnDestroy share the cache
 * with instance(), so that one HUD at a time is registered.
 */
#include "game/ui/HUD.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneIds.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/OnClickCall.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/UIFadeAnimation.h"

namespace game {

std::string HUD::levelNameStatic;

namespace {
// The one slot that instance(), Awake and OnDestroy all work on; as a local static it is built on
// first use, whatever the order of static initialization.
engine::Ref<HUD>& Cache() {
  static engine::Ref<HUD> cache;
  return cache;
}
constexpr const char* kDefaultKeySprite = "sprites/key.json#Idle";
}  // namespace

HUD* HUD::instance() {
  return engine::SingletonAccess(Cache(), {.templatePath = "UI/Screens/HUD", .surviveLoads = true});
}

SceneId HUD::GetCurrentSceneId() { return game::GetCurrentSceneId(); }

// Padded("x", 42, 4) has two digits, puts two zeros before them and gives "x0042".
std::string HUD::Padded(const std::string& prefix, int value, int width) {
  std::string digits = std::to_string(value);
  // The size is compared before the subtraction because that is unsigned: 12345 at width 4 would
  // otherwise ask for a huge number of zeros instead of none.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return prefix + digits;
}

// A HUD placed in a scene registers itself here, without going through instance(). If another one
// already holds the cache, the newcomer destroys itself and returns before _registered is set,
// leaving the first with its counters.
void HUD::Awake() {
  if (!Cache()) {
    Cache() = this;
    gameObject()->runtime().DontDestroyOnLoad(gameObject());
  } else if (Cache().Get() != this) {
    gameObject()->runtime().Destroy(gameObject());
    return;
  }
  _registered = true;
  if (sceneText) sceneText->text = SceneName(GetCurrentSceneId());
}

// Only the registered HUD empties the cache; the end of a duplicate must not cut off the one in
// use.
void HUD::OnDestroy() {
  if (_registered && Cache().Get() == this) Cache().Reset();
}

// With five hearts and a value of 3, indexes 0 to 2 are switched on and 3 and 4 off. Zero or less
// hides them all, and a value above the number of hearts shows them all.
void HUD::UpdateHearts(int value) {
  for (size_t i = 0; i < hearts.size(); ++i)
    if (engine::GameObject* heart = hearts[i].Get()) heart->SetActive(static_cast<int>(i) < value);
}

void HUD::UpdateCoinsText(int coins) {
  if (coinsText) coinsText->text = Padded("x", coins, 4);
}

void HUD::UpdateScoreText(int score) {
  if (scoreText) scoreText->text = Padded("SCORE:", score, 5);
}

void HUD::UpdateSwordsText(int swords) {
  if (swordText) swordText->text = Padded("x", swords, 2);
}

void HUD::UpdateHeroLevel(int level) {
  if (heroLevelText) heroLevelText->text = "lvl. " + std::to_string(level);
}

void HUD::UpdateKeyImage(KeyId keyId, engine::SpriteHandle keySprite) {
  if (!keyIcon) return;
  if (keyId == KeyId::None) {
    keyIcon->gameObject()->SetActive(false);
    return;
  }
  if (!keySprite) keySprite = engine::Sprite::Load(kDefaultKeySprite);
  keyIcon->sprite = std::move(keySprite);
  keyIcon->gameObject()->SetActive(true);
}

// The last name is static, so it outlives the HUD object: asking for the same name twice in a row,
// as when a level is loaded again, does not replay the fade.
void HUD::ShowLevelText(const std::string& levelName) {
  if (levelName == levelNameStatic) return;
  levelNameStatic = levelName;
  StartRoutine(_ShowLevelText(levelName));
}

// The name is taken by value because the routine goes on after the caller's string may be gone.
// The play helper tests the text on each call, since it can be destroyed during the three-second
// wait.
engine::Routine HUD::_ShowLevelText(std::string levelName) {
  engine::Ref<engine::Text> text = levelText;
  auto play = [&text](const char* state) {
    if (!text) return;
    if (auto* anim = text->GetComponent<UIFadeAnimation>()) anim->Play(state);
  };
  play("FadeIn");
  if (text) text->text = levelName;
  co_await engine::WaitForSeconds(3.0f);
  play("FadeOut");
}

void HUD::OnLoadSceneStart() {
  try {
    SaveSystem::SaveTimePlaying(timePlaying);
  } catch (const std::exception& e) {
    engine::Log::Error("HUD: the play time cannot be saved: ", e.what());
  }
}

void HUD::OnNewSceneLoaded() {
  // Zero means nothing has been counted yet, so the saved time is read then; a running count is
  // kept and not overwritten by the saved one. A failed read leaves it at zero, and the next scene
  // load tries again.
  if (timePlaying == 0) {
    try {
      timePlaying = SaveSystem::LoadTimePlaying();
    } catch (const std::exception& e) {
      engine::Log::Error("HUD: the saved play time cannot be read: ", e.what());
    }
  }
  if (sceneText) sceneText->text = SceneName(GetCurrentSceneId());
}

void HUD::Update() {
  engine::Runtime& rt = gameObject()->runtime();
  // The manager is only read here: the HUD must not bring one into being.
  GameManager* gm = rt.FindObjectOfType<GameManager>();
  const bool inGame = gm && gm->gameState == GameState::InGame;
  if (inGame) timePlaying += rt.time.deltaTime;
  // The title page has its own look; the overlay waits for the first level.
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetEnabled(!IsMenuScene(GetCurrentSceneId()));
  if (inGame) _UpdatePauseRequest();
  // A focus lost with no play to stop (a store, the game-over page) must not pause the game
  // later, when play comes back; one lost while a level loads still pauses it on arrival.
  else if (!gm || gm->gameState != GameState::Loading)
    if (engine::Input* input = engine::Input::Current()) input->ConsumePauseRequest();
}

// Shared by the on-screen button and the per-frame check, so both follow the same conditions: a
// manager exists, the game is in play, no pause page is open and the scene is not a menu.
bool HUD::_CanPause() const {
  GameManager* gm = gameObject()->runtime().FindObjectOfType<GameManager>();
  return gm && gm->gameState == GameState::InGame && !PauseScreen::IsOpen() && !IsMenuScene(GetCurrentSceneId());
}

void HUD::OpenPause() {
  if (_CanPause()) PauseScreen::Open();
}

void HUD::_UpdatePauseRequest() {
  engine::Input* input = engine::Input::Current();
  if (!input) return;
  // Already paused, or on the title page: a focus lost now has nothing to pause later either.
  if (!_CanPause()) {
    input->ConsumePauseRequest();
    return;
  }
  // A press opens the page without consuming a waiting focus request; the next Update then finds
  // the page open and drops that request, so it cannot pause the game again after the player
  // resumes.
  const bool pressed = input->GetButtonDown("Pause");
  // Losing the window's focus or a pad also pauses a game in play.
  if (pressed || input->ConsumePauseRequest()) PauseScreen::Open();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::HUD, "HUD",
  r.Field("hearts", &game::HUD::hearts);
  r.Field("powerUpIcon", &game::HUD::powerUpIcon);
  r.Field("keyIcon", &game::HUD::keyIcon);
  r.Field("health", &game::HUD::health);
  r.Field("powerUpsAmount", &game::HUD::powerUpsAmount);
  r.Field("timePlaying", &game::HUD::timePlaying);
  r.Field("sceneText", &game::HUD::sceneText);
  r.Field("heroLevelText", &game::HUD::heroLevelText);
  r.Field("levelText", &game::HUD::levelText);
  r.Field("coinsText", &game::HUD::coinsText);
  r.Field("scoreText", &game::HUD::scoreText);
  r.Field("swordText", &game::HUD::swordText);)

namespace {
const bool kActions = (game::BindAction<game::HUD, &game::HUD::OpenPause>("OpenPause"), true);
}
