/*
 * Fills the shared dialog template with the error line and one way out. ShowLoadError builds the
 * dialog, sets its texts and callbacks, has _MakeRoomForTheLine change the layout and only then
 * shows it. The static link at the end makes the page reachable from the game flow.
 */
#include "game/ui/LoadErrorPage.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIRect.h"
#include "game/flow/SceneHelper.h"
#include "game/ui/DialogUI.h"

namespace game {

void LoadErrorPage::ShowLoadError(const std::string& line) {
  std::error_code ec;
  // The error_code overload keeps a file system failure from throwing here; such a failure counts
  // as no template.
  if (!std::filesystem::exists(engine::Content::TemplateFile(DialogUI::kTemplate), ec)) return;
  DialogUI* dialog = DialogUI::Builder();
  if (!dialog) return;
  engine::Ref<DialogUI> self(dialog);
  auto back = [self] {
    DialogUI* d = self.Get();
    // The button and Cancel share this callback, so a second press while the dialog is hiding must
    // not start another load.
    if (!d || d->hiding()) return;
    d->HideDialog();
    if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(SceneId::MainScreen);
  };
  dialog->SetMessage(line)->SetTitle(kTitle)->SetPositiveButton(kBack, back)->SetCancelButton(back);
  _MakeRoomForTheLine(*dialog);
  dialog->ShowDialog();
}

// A log line runs longer than a question: a wider panel, smaller letters, the one button centred.
void LoadErrorPage::_MakeRoomForTheLine(DialogUI& dialog) {
  engine::Text* message = dialog.messageText.Get();
  if (!message) return;
  message->fontSize = 14;
  if (auto* rect = message->GetComponent<engine::UIRect>()) {
    rect->sizeDelta = {-40, 120};
    rect->anchoredPosition = {0, 14};
  }
  // The panel is taken to be the message's direct parent; a template that nests the text deeper
  // would have the wrong object resized.
  if (engine::Transform* panel = message->transform().parent())
    if (auto* rect = panel->gameObject()->GetComponent<engine::UIRect>()) rect->sizeDelta = {640, 260};
  if (engine::Button* button = dialog.positiveButton.Get())
    if (auto* rect = button->GetComponent<engine::UIRect>()) rect->anchoredPosition = {0, -92};
}

namespace {
// The page holds no state, so one static object, built at the first request, serves every error.
const bool kLinked = (ServiceLink<ILoadErrorPage>::Set([]() -> ILoadErrorPage* {
                        static LoadErrorPage page;
                        return &page;
                      }),
                      true);
}  // namespace

}  // namespace game
