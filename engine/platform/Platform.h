#pragma once
// What the game asks of the device it runs on: which platform it is, where it may keep its
// files, the user's language, whether it has a touch screen, and a polite request to close.
#include <string>

namespace engine {

enum class PlatformKind : int { PC = 0, Android = 1 };

class Platform {
 public:
  // PC on desktop builds, Android on Android builds.
  static PlatformKind PlatformId();
  // The user's preferred language as an ISO 639 code ("en", "es"); "en" when unknown.
  static std::string SystemLanguage();

  // Whether the device has a touch screen, for showing on-screen controls: a touch device SDL
  // knows of; in a browser, a page that takes touch (a phone, a tablet, a touch laptop), which
  // the page tells before the first touch, when SDL still knows of none.
  static bool HasTouchScreen();

  // The per-user writable folder of the game, without a trailing separator. The app's
  // --data-dir (or a test) overrides it; otherwise it is the platform's preference folder.
  static std::string PersistentDataPath();
  // Empty clears the override.
  static void SetPersistentDataPath(std::string path);
  // Makes what was just written under the data folder survive the process: nothing to do on a
  // desktop; in a browser the folder lives in memory and is copied to the page's IndexedDB.
  static void FlushPersistentData();

  // Asks the main loop to end after the current frame.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
