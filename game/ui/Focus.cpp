/*
 * Finds out which page holds the button focus and moves it, working from the UI system's selected
 * button and top page. A page owns whatever lies below it in the transform tree. Without a UI
 * system the questions answer false and FocusPage does nothing.
 */
#include "game/ui/Focus.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace game {

namespace {
// Climbs the parents starting at the object itself, so an object counts as under itself.
bool IsUnder(const engine::GameObject* go, const engine::GameObject* root) {
  for (const engine::Transform* t = &go->transform(); t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}
}  // namespace

bool PageHasFocus(const engine::GameObject* page) {
  engine::UISystem* ui = engine::UISystem::Current();
  engine::Button* sel = ui ? ui->selected() : nullptr;
  return sel && page && sel->IsInteractable() && IsUnder(sel->gameObject(), page);
}

bool PageIsOnTop(const engine::GameObject* page) {
  engine::UISystem* ui = engine::UISystem::Current();
  engine::Canvas* top = ui ? ui->TopPage() : nullptr;
  return top && page && IsUnder(page, top->gameObject());
}

void FocusPage(engine::GameObject* page, engine::Button* preferred) {
  engine::UISystem* ui = engine::UISystem::Current();
  if (!ui || !page) return;
  if (preferred && preferred->IsInteractable()) return ui->SetSelected(preferred);
  // Leaves the player's choice alone, so calling this every frame without a preferred button does
  // not pull the focus back to the first one.
  if (PageHasFocus(page)) return;
  for (engine::Button* b : page->GetComponentsInChildren<engine::Button>())
    if (b->IsInteractable()) return ui->SetSelected(b);
}

}  // namespace game
