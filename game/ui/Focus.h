#pragma once
// Keyboard and pad users need a focused button as soon as a page can be used: these put the
// focus on a page's button unless the focus already sits on one of that page's buttons.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

// Focuses `preferred` when it can take it, else the first usable button under `page`.
void FocusPage(engine::GameObject* page, engine::Button* preferred = nullptr);
// The focused button lies under `page`.
bool PageHasFocus(const engine::GameObject* page);
// `page` is the one that keys and pads talk to (the UI system's top page), so it may act on
// Cancel; a page covered by another one must not.
bool PageIsOnTop(const engine::GameObject* page);

}  // namespace game
