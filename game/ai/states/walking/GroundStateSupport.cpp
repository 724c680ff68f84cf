/*
 * Gives ground states null-tolerant access to probes, hero and behaviour, plus a chance-based
 * sound and a reader for clip fields. ReadClip splits the text at the first '#', loads the sheet
 * on first use and looks the clip up in it. The loaded sheets stay in a static map, so the raw
 * clip pointers it hands out remain valid.
 */
#include "game/ai/states/walking/GroundStateSupport.h"

#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/audio/AudioManager.h"
#include "game/player/LayerChecker.h"
#include "game/player/PlayerController.h"

namespace game::GroundStates {

bool Sees(LayerChecker* probe) { return probe && probe->isTouching(); }

bool SeesOrMissing(LayerChecker* probe) { return !probe || probe->isTouching(); }

engine::GameObject* Hero() {
  PlayerController* hero = PlayerController::instance();
  return hero ? hero->gameObject() : nullptr;
}

engine::Vec2 Position(const engine::GameObject* go) { return go->transform().position().xy(); }

EnemyBehaviour* BehaviourOf(EnemyState& state) {
  if (EnemyBehaviour* b = state.enemyBehaviour()) return b;
  EnemyBehaviour* b = state.GetComponent<EnemyBehaviour>();
  // The state is given the behaviour found by the component search, since it had none of its own
  // yet.
  if (b) state.SetEnemyGameObject(b);
  return b;
}

void MaybePlaySfx(const std::vector<engine::AudioClipHandle>& clips, engine::Random& random) {
  // The draw must stay left of the `||`: with the empty test first, an empty list would skip it.
  // Of the results -2 to 3, only 1, 2 and 3 go on to play.
  if (random.Range(-2, 4) < 1 || clips.empty()) return;
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySfx(clips);
}

// On failure `out` keeps its former value and the reason goes to `*err`, so `err` must not be
// null.
bool ReadClip(const engine::AnimationClip*& out, const engine::Json& j, std::string* err) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    *err = std::string("expected a clip \"sprites/<sheet>.json#<clip>\", got ") + engine::JsonTypeName(j);
    return false;
  }
  const std::string text = j.get<std::string>();
  const size_t hash = text.find('#');
  // Text without a '#', or ending right after it as in "sprites/slime.json#", names no clip and is
  // refused before a sheet is loaded.
  if (hash == std::string::npos || hash + 1 == text.size()) {
    *err = "clip '" + text + "' has no '#<clip>' part";
    return false;
  }
  // Clips point into their sheet: keep every sheet a state has named for the whole run.
  static std::map<std::string, std::shared_ptr<const engine::SpriteSheet>> sheets;
  const std::string path = text.substr(0, hash);
  // Indexing adds an empty entry for a new path, and the reference lets the load below fill it in
  // place.
  std::shared_ptr<const engine::SpriteSheet>& sheet = sheets[path];
  if (!sheet) {
    std::string loadError;
    sheet = engine::SpriteSheet::Load(path, &loadError);
    if (!sheet) {
      // Removes the entry that the failed load left empty. `sheet` refers to that entry, so it
      // must not be used after this.
      sheets.erase(path);
      *err = "clip '" + text + "': " + loadError;
      return false;
    }
  }
  const engine::AnimationClip* clip = sheet->FindClip(text.substr(hash + 1));
  if (!clip) {
    *err = "clip '" + text + "': no such clip in " + path;
    return false;
  }
  out = clip;
  return true;
}

}  // namespace game::GroundStates
