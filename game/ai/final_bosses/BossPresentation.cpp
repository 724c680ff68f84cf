#include "game/ai/final_bosses/BossPresentation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/effects/ImageFadeEffect.h"
#include "game/flow/GameManager.h"
#include "game/player/JoysticksUIController.h"

namespace game {

BossPresentation* BossPresentation::instance() {
  static engine::Ref<BossPresentation> cache;
  return engine::SingletonAccess(cache, {.searchEveryAccess = true, .templatePath = kTemplate, .surviveLoads = true});
}

void BossPresentation::Awake() {
  if (auto* canvas = GetComponent<engine::Canvas>(); canvas && !canvas->worldCamera) {
    canvas->worldCamera = engine::Camera::main();
    canvas->sortingLayerName = "UI";
  }
}

void BossPresentation::ShowPresentation(FinalBossId id) {
  if (JoysticksUIController* controls = JoysticksUIController::instance()) controls->HideControls();
  StartRoutine(PresentBoss(id));
}

void BossPresentation::ReportFinishPresentation() {
  gameObject()->runtime().Broadcast<IFinalBossPresenterUI>([](IFinalBossPresenterUI& b) { b.OnFinishPresentationUI(); });
}

engine::Routine BossPresentation::PresentBoss(FinalBossId id) {
  engine::GameObject* card = nullptr;
  for (const BossPresentationData& p : presentations)
    if (p.finalBossId == id) {
      card = p.animationObject.Get();
      break;
    }
  if (card) {
    co_await _ShowCard(card);
  } else {
    co_await engine::WaitForSeconds(kCardHold);
    co_await engine::WaitForSeconds(kAfterCard);
  }
  GameManager* gm = GameManager::instance();
  if (gm && gm->platformId == PlatformId::Android)
    if (JoysticksUIController* controls = JoysticksUIController::instance()) controls->ShowControls();
  ReportFinishPresentation();
}

// A card without its fade shows for the hold time alone.
engine::Routine BossPresentation::_ShowCard(engine::GameObject* card) {
  engine::Ref<engine::GameObject> held = card;
  auto* fade = card->GetComponent<ImageFadeEffect>();
  GameManager* gm = GameManager::instance();
  if (fade && gm && gm->platformId == PlatformId::Android) fade->Hide();
  card->SetActive(true);
  if (fade) co_await fade->_FadeIn();
  co_await engine::WaitForSeconds(kCardHold);
  if (held && (fade = held->GetComponent<ImageFadeEffect>())) co_await fade->_FadeOut();
  if (held) held->SetActive(false);
  co_await engine::WaitForSeconds(kAfterCard);
}

}  // namespace game

namespace engine {

bool FieldCodec<game::BossPresentationData>::Read(game::BossPresentationData& out, const Json& j, FieldContext& ctx,
                                                 std::string* err) {
  if (!j.is_object()) return *err = std::string("expected {\"finalBossId\", \"animationObject\"}, got ") + JsonTypeName(j), false;
  game::BossPresentationData d;
  for (auto& [k, v] : j.items()) {
    bool ok = false;
    if (k == "finalBossId")
      ok = FieldCodec<game::FinalBossId>::Read(d.finalBossId, v, ctx, err);
    else if (k == "animationObject")
      ok = FieldCodec<Ref<GameObject>>::Read(d.animationObject, v, ctx, err);
    else
      return *err = "a presentation has only 'finalBossId' and 'animationObject', not '" + k + "'", false;
    if (!ok) return *err = k + ": " + *err, false;
  }
  out = d;
  return true;
}

Json FieldCodec<game::BossPresentationData>::Write(const game::BossPresentationData& v) {
  return Json{{"finalBossId", FieldCodec<game::FinalBossId>::Write(v.finalBossId)},
              {"animationObject", FieldCodec<Ref<GameObject>>::Write(v.animationObject)}};
}

}  // namespace engine
