#pragma once
// BossPresentation: the title cards of the final bosses, one per FinalBossId, on a canvas
// that lives for the whole run (template "Game/BossPresentationManager"). A boss asks for its
// card when it is created; the card fades in, stays 2 s and fades out, and then every
// IFinalBossPresenterUI hears that the presentation is over, which starts the fight. A boss
// without a card waits the same 3 s.
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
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

  void ShowPresentation(FinalBossId id);
  void ReportFinishPresentation();

  // IFinalBossReporter: nothing to do; the presentation is asked for directly.
  void OnFinalBossAwake(FinalBossId) override {}
  void OnFinalBossDie(FinalBossId) override {}

  void Awake() override;

  engine::Routine PresentBoss(FinalBossId id);

 private:
  engine::Routine _ShowCard(engine::GameObject* card);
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
