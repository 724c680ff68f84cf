#include "game/ui/LoadErrorPage.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Ref.h"
#include "game/flow/SceneHelper.h"
#include "game/ui/DialogUI.h"

namespace game {

void LoadErrorPage::ShowLoadError(const std::string& line) {
  std::error_code ec;
  if (!std::filesystem::exists(engine::Content::TemplateFile(DialogUI::kTemplate), ec)) return;
  DialogUI* dialog = DialogUI::Builder();
  if (!dialog) return;
  engine::Ref<DialogUI> self(dialog);
  auto back = [self] {
    DialogUI* d = self.Get();
    if (!d || d->hiding()) return;
    d->HideDialog();
    if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(SceneId::MainScreen);
  };
  dialog->SetMessage(line)->SetTitle(kTitle)->SetPositiveButton(kBack, back)->SetCancelButton(back)->ShowDialog();
}

namespace {
const bool kLinked = (ServiceLink<ILoadErrorPage>::Set([]() -> ILoadErrorPage* {
                        static LoadErrorPage page;
                        return &page;
                      }),
                      true);
}  // namespace

}  // namespace game
