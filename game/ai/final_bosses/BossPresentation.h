#pragma once
// BossPresentation: the title cards of the final bosses, one per FinalBossId, on a canvas
// that lives for the whole run (template "Game/BossPresentationManager"). A boss asks for its
// card when it is created; the card fades in, stays 2 s and fades out, and then every
// IFinalBossPresenterUI hears that the presentation is over, which starts the fight. A boss
// without a card waits the same 3 s. The card is a banner across the view: when the boss
// stands where the card would hide it, the card goes low in the view instead.
#include <map>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/UIRect.h"
#include "game/flow/Identifiers.h"
#include "game/flow/Reporters.h"

namespace game {

struct BossPresentationData {
  FinalBossId finalBossId = FinalBossId::None;
  engine::Ref<engine::GameObject> animationObject;  // the card; carries an ImageFadeEffect
};

class BossPresentation : public engine::Component, public IFinalBossReporter {
  ENGINE_CLASS(BossPresentation)

 public:
  static constexpr const char* kTemplate = "Game/BossPresentationManager";
  static constexpr float kCardHold = 2;    // seconds the card stays up between its fades
  static constexpr float kAfterCard = 1;   // seconds between the card's end and the fight

  // Searched on every access; created from its template; survives scene loads.
  static BossPresentation* instance();

  std::vector<BossPresentationData> presentations;
  // The card's anchoredPosition (canvas units) when its own place would hide more of the boss:
  // low in the view, clear of a boss that stands north of the hero.
  engine::Vec2 lowerCardPosition{0, -184};
  // Canvas units added round the boss's picture when the card is placed (half a world unit):
  // the picture is measured on the boss's first frame, and its other frames reach further.
  static constexpr float kPictureMargin = 27;

  // `bossPicture` (world units) is where the boss is drawn; the card is placed to hide as
  // little of it as it can. Without it the card keeps its own place. `title` is the name the
  // card's "Name" text shows; empty: the id's own words.
  void ShowPresentation(FinalBossId id, const engine::WorldRect* bossPicture = nullptr, const std::string& title = {});
  // The anchoredPosition for `card` with the boss drawn over `boss` (canvas units): the card's
  // own place, or lowerCardPosition when that hides less of the boss.
  engine::Vec2 CardPosition(engine::GameObject* card, const engine::UIBox& boss);
  void ReportFinishPresentation();

  // IFinalBossReporter: nothing to do; the presentation is asked for directly.
  void OnFinalBossAwake(FinalBossId) override {}
  void OnFinalBossDie(FinalBossId) override {}

  void Awake() override;

  engine::Routine PresentBoss(FinalBossId id);

 private:
  engine::Routine _ShowCard(engine::GameObject* card);
  engine::GameObject* _CardOf(FinalBossId id) const;
  // Each card's place as its template lays it out, kept before the card is first moved.
  std::map<const engine::GameObject*, engine::Vec2> _ownPlaces;
};

}  // namespace game

namespace engine {
// {"finalBossId": name or value, "animationObject": path}.
template <>
struct FieldCodec<game::BossPresentationData> {
  static bool Read(game::BossPresentationData& out, const Json& j, FieldContext& ctx, std::string* err);
  static Json Write(const game::BossPresentationData& v);
};
}  // namespace engine
