#pragma once
// The page a failed scene load ends on: the log's one line about it and a button back to the
// title page (Cancel leads there too). Built on the dialog template; the game flow reaches it
// through ServiceLink<ILoadErrorPage>.
#include <string>

#include "game/flow/ServiceLinks.h"

namespace game {

class DialogUI;

class LoadErrorPage : public ILoadErrorPage {
 public:
  static constexpr const char* kTitle = "The level cannot be loaded";
  static constexpr const char* kBack = "Back to Title";
  // Nothing when the content has no dialog template.
  void ShowLoadError(const std::string& line) override;

 private:
  static void _MakeRoomForTheLine(DialogUI& dialog);
};

}  // namespace game
