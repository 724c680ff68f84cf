#pragma once
// A store page over other pages (the title page, the dragon store): while it is open the pages
// under it take no focus or clicks, so arrows and Enter stay on the store.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace game::stores {

class ModalPage {
 public:
  // Makes every other interactable canvas group of the loaded scenes non-interactable.
  void Lock(engine::GameObject* page) {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt || !page) return;
    for (engine::CanvasGroup* group : rt->FindObjectsOfType<engine::CanvasGroup>())
      if (group->gameObject() != page && group->interactable) {
        group->interactable = false;
        _locked.emplace_back(group);
      }
  }
  // Gives the locked groups their interaction back (those still alive).
  void Unlock() {
    for (auto& group : _locked)
      if (group) group->interactable = true;
    _locked.clear();
  }

 private:
  std::vector<engine::Ref<engine::CanvasGroup>> _locked;
};

}  // namespace game::stores
