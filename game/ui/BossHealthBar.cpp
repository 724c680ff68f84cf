/*
 * Looks for a final boss in its Fighting phase every frame and copies its health and title to the
 * bar; with none, the frame is hidden and the rest is left untouched. The first fighting boss
 * found is the one shown.
 */
#include "game/ui/BossHealthBar.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"

namespace game {

void BossHealthBar::LateUpdate() {
  FinalBossBehaviour* fighting = nullptr;
  for (FinalBossBehaviour* b : gameObject()->runtime().FindObjectsOfType<FinalBossBehaviour>())
    if (b->Phase() == FinalBossPhase::Fighting) {
      fighting = b;
      break;
    }
  if (engine::GameObject* f = frame.Get(); f && f->activeSelf() != (fighting != nullptr)) f->SetActive(fighting != nullptr);
  if (!fighting) return;
  // At least 1, so a starting health of 0 cannot divide by zero. Health 30 of 120 fills 0.25, and
  // health below 0 shows as empty.
  const int full = std::max(1, fighting->StartingHealth());
  if (fill) fill->fillAmount = std::clamp(static_cast<float>(fighting->health) / static_cast<float>(full), 0.f, 1.f);
  if (nameText) nameText->text = fighting->Title();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::BossHealthBar, "BossHealthBar",
  r.Field("frame", &game::BossHealthBar::frame);
  r.Field("fill", &game::BossHealthBar::fill);
  r.Field("nameText", &game::BossHealthBar::nameText);)
