#pragma once
// Plays the clips of a sprite sheet as named states on its object's SpriteRenderer.
// Play(state) keeps a state that is already playing and restarts any other from its
// start; states map to clips by `states` (state -> clip) or else by the clip's own name.
// A Play that comes before the animator's Awake loads the `sheet` first.
// Events marked on a clip's frames go to the object's AnimationEventReceivers.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SpriteSheet.h"

namespace engine {

class Animator : public Component {
  ENGINE_CLASS(Animator)
 public:
  std::string sheet;  // content path, e.g. "sprites/hero.json"
  std::map<std::string, std::string> states;
  std::string defaultState;  // empty: "Idle" when there is one, else the first clip
  float speed = 1;
  bool unscaledTime = false;  // UI animations keep running while the game is paused

  // Replaces the sheet (and forgets the current state).
  void SetSheet(std::shared_ptr<const SpriteSheet> s);
  const std::shared_ptr<const SpriteSheet>& spriteSheet() const { return _sheet; }

  // False (and one log line per name) when the state is unknown. Works before Awake too: a
  // parent's Awake may set its child's look first, so the sheet is loaded on demand.
  bool Play(const std::string& state);
  // Plays from a normalised time even when the state is current.
  bool Play(const std::string& state, float normalizedTime);
  bool HasState(const std::string& state) const;
  bool IsPlaying(const std::string& state) const { return !_state.empty() && _state == state; }
  const std::string& currentState() const { return _state; }
  float GetCurrentClipLength() const { return _clip ? _clip->Length() : 0.f; }
  // Grows past 1 with each loop; a finished one-shot clip reads 1 or more.
  float normalizedTime() const;
  int currentFrame() const;  // index into the clip's frames
  // Advances by dt seconds (already scaled by speed); LateUpdate calls it.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void _LoadSheet();
  const AnimationClip* _Resolve(const std::string& state) const;
  void _Fire(float from, float to, bool includeFrom);
  void _ApplySprite();
  std::shared_ptr<const SpriteSheet> _sheet;
  bool _sheetTried = false;  // a sheet that fails to load is reported once
  const AnimationClip* _clip = nullptr;
  std::string _state;
  float _time = 0;
  bool _startPending = false;
  std::set<std::string> _warned;
};

}  // namespace engine
