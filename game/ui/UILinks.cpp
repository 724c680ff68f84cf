// Hands the HUD and the pages to the game flow (see ServiceLinks.h). A stand-in that already
// implements the interface in the loaded scenes is served first, so the flow's own tests
// keep theirs; the real page is built from its template only when the content has one.
#include <filesystem>

#include "engine/content/Content.h"
#include "game/flow/ServiceLinks.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/WinGameScreen.h"

namespace game {
namespace {

template <class I, class Page>
void Link(const char* templatePath) {
  ServiceLink<I>::Set([templatePath]() -> I* {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    if (I* existing = rt->FindObjectOfType<I>()) return existing;
    std::error_code ec;
    if (!std::filesystem::exists(engine::Content::TemplateFile(templatePath), ec)) return nullptr;
    return Page::instance();
  });
}

const bool kLinked = [] {
  Link<IHudTexts, HUD>("UI/Screens/HUD");
  Link<ILoadingScreen, LoadingScreen>("UI/Screens/LoadingScreen");
  Link<IGameOverScreen, GameOverScreen>("UI/Screens/GameOverScreen");
  Link<IWinGameScreen, WinGameScreen>("UI/Screens/WinGameScreen");
  return true;
}();

}  // namespace
}  // namespace game
