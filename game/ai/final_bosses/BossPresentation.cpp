/*
 * Places a boss's title card, plays it and announces its end. ShowPresentation writes the name,
 * turns the boss's world picture into a canvas box, lets CardPosition choose between two places,
 * and then starts PresentBoss. That routine waits through _ShowCard, or through plain delays when
 * there is no card, and both paths end in the broadcast that bosses wait for. The codec at the end
 * reads and writes the entries that link a boss id to its card.
 */
#include "game/ai/final_bosses/BossPresentation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ai/final_bosses/TitleCards.h"
#include "game/camera/CameraController.h"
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

namespace {
float OverlapArea(const engine::UIBox& a, const engine::UIBox& b) {
  const float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
  // Boxes that are apart give negative sides, and two negatives would multiply into a false area:
  // gaps of 2 and 3 would count as 6.
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

void BossPresentation::ShowPresentation(FinalBossId id, const engine::WorldRect* bossPicture, const std::string& title) {
  if (JoysticksUIController* controls = JoysticksUIController::instance()) controls->HideControls();
  engine::GameObject* card = _CardOf(id);
  // Cards are shared by a boss and its kin, so the name is written each time.
  if (engine::Transform* name = card ? card->transform().Find("Name") : nullptr)
    if (auto* text = name->gameObject()->GetComponent<engine::Text>()) text->text = title.empty() ? BossTitle(id) : title;
  auto* rect = card ? card->GetComponent<engine::UIRect>() : nullptr;
  auto* canvas = GetComponent<engine::Canvas>();
  if (rect && canvas) {
    // The empty box makes CardPosition return the card's own place, so a card moved low by an
    // earlier showing goes back when there is no camera or picture.
    engine::Vec2 place = CardPosition(card, {});
    if (const engine::Camera* camera = engine::Camera::main(); camera && bossPicture) {
      // The camera trails the hero, so the card is placed for the view it is settling on.
      engine::Vec2 settling{};
      if (const auto* follow = camera->GetComponent<CameraController>())
        settling = follow->targetPosition.xy() - camera->transform().position().xy();
      // The picture's corners as fractions of that view, then on the canvas that spans the view.
      const engine::UIBox view = canvas->rootBox();
      auto onCanvas = [&](engine::Vec2 w) {
        // Shifting the point back by the camera's remaining travel equals looking from where it
        // will stop: with 3 units still to go, a boss at x = 5 is measured as if at 2.
        const engine::Vec3 v = camera->WorldToViewportPoint({w.x - settling.x, w.y - settling.y, 0});
        return engine::Vec2{view.min.x + v.x * view.size.x, view.min.y + v.y * view.size.y};
      };
      const engine::Vec2 lo = onCanvas(bossPicture->min), hi = onCanvas(bossPicture->max);
      place = CardPosition(card, {{std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                                  {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)}});
    }
    rect->anchoredPosition = place;
  }
  StartRoutine(PresentBoss(id));
}

engine::Vec2 BossPresentation::CardPosition(engine::GameObject* card, const engine::UIBox& boss) {
  auto* rect = card ? card->GetComponent<engine::UIRect>() : nullptr;
  auto* canvas = GetComponent<engine::Canvas>();
  if (!rect) return {};
  // try_emplace stores the place on the first call for a card and leaves it alone later, so a card
  // already moved low cannot overwrite its own place.
  const engine::Vec2 own = _ownPlaces.try_emplace(card, rect->anchoredPosition).first->second;
  if (!canvas || boss.size.x <= 0 || boss.size.y <= 0) return own;
  // The margin goes on every side, so the size grows by twice as much: a 100 by 80 picture becomes
  // 154 by 134.
  const engine::UIBox reach{boss.min - engine::Vec2{kPictureMargin, kPictureMargin},
                            boss.size + engine::Vec2{2 * kPictureMargin, 2 * kPictureMargin}};
  const engine::Vec2 shown = rect->anchoredPosition;
  // The card is moved for a moment to measure its box in each place, then put back. The caller
  // does the real move.
  rect->anchoredPosition = own;
  const float hiddenThere = OverlapArea(canvas->BoxOf(card), reach);
  rect->anchoredPosition = lowerCardPosition;
  const float hiddenLow = OverlapArea(canvas->BoxOf(card), reach);
  rect->anchoredPosition = shown;
  // The low place has to hide strictly less; on a tie, such as no overlap in either place, the
  // card keeps its own.
  return hiddenLow < hiddenThere ? lowerCardPosition : own;
}

engine::GameObject* BossPresentation::_CardOf(FinalBossId id) const {
  for (const BossPresentationData& p : presentations)
    if (p.finalBossId == id) return p.animationObject.Get();
  return nullptr;
}

void BossPresentation::ReportFinishPresentation() {
  // The call carries no boss id, so every listener hears it whichever card has ended and has to
  // decide for itself whether it still matters.
  gameObject()->runtime().Broadcast<IFinalBossPresenterUI>([](IFinalBossPresenterUI& b) { b.OnFinishPresentationUI(); });
}

engine::Routine BossPresentation::PresentBoss(FinalBossId id) {
  if (engine::GameObject* card = _CardOf(id)) {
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
  // The card may be destroyed during the waits, so it is tested through this reference afterwards
  // and its fade is fetched again. If it is gone, the fade-out and hiding are skipped but the
  // routine still runs to its end, so PresentBoss can report.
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
  // The comma expression sets the error text and then returns false.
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
  // Copied only once every key has been read, so a failed read leaves the caller's value
  // untouched. Keys left out keep their defaults, None and no card.
  out = d;
  return true;
}

Json FieldCodec<game::BossPresentationData>::Write(const game::BossPresentationData& v) {
  return Json{{"finalBossId", FieldCodec<game::FinalBossId>::Write(v.finalBossId)},
              {"animationObject", FieldCodec<Ref<GameObject>>::Write(v.animationObject)}};
}

}  // namespace engine
