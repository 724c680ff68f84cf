/*
 * Answers platform questions through SDL, with calls into the page where built for Emscripten. The
 * data folder and the quit request live in function-local statics shared by the static methods, so
 * no Platform object is needed. PersistentDataPath prefers the override over the preference
 * folder, and the request Quit makes stays set until ClearQuitRequest.
 */
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

std::string& Override() {
  static std::string path;
  return path;
}

bool& QuitFlag() {
  static bool flag = false;
  return flag;
}

// Leaves a lone "/" alone: "/data//" becomes "/data", but the root never becomes empty, which
// would read as no override.
std::string StripSeparator(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

// Asked once: SDL creates the folder, and the answer does not change while the game runs.
const std::string& PreferenceFolder() {
  static const std::string folder = [] {
#ifdef __EMSCRIPTEN__
    // The page mounts its IndexedDB here before the game starts (engine/platform/web/pre.js).
    return std::string("/persistent");
#endif
    if (char* p = SDL_GetPrefPath("SwordHero", "SwordHero")) {
      std::string s = StripSeparator(p);
      SDL_free(p);
      return s;
    }
    std::string fallback = (std::filesystem::current_path() / "savedata").string();
    Log::Warning("No per-user data folder (", SDL_GetError(), "); using ", fallback);
    return fallback;
  }();
  return folder;
}

}  // namespace

PlatformKind Platform::PlatformId() {
#ifdef __ANDROID__
  return PlatformKind::Android;
#else
  return PlatformKind::PC;
#endif
}

std::string Platform::SystemLanguage() {
  std::string language = "en";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // The list comes in order of preference; the first entry's language is copied before the list
    // is freed.
    if (locales[0].language && locales[0].language[0]) language = locales[0].language;
    SDL_free(locales);
  }
  return language;
}

bool Platform::HasTouchScreen() {
#ifdef __EMSCRIPTEN__
  if (EM_ASM_INT({ return navigator.maxTouchPoints > 0 || 'ontouchstart' in window ? 1 : 0; })) return true;
#endif
  return SDL_GetNumTouchDevices() > 0;
}

std::string Platform::PersistentDataPath() {
  // With an override set, PreferenceFolder is not called here, so this asks SDL to create no
  // folder.
  if (!Override().empty()) return Override();
  return PreferenceFolder();
}

void Platform::SetPersistentDataPath(std::string path) { Override() = StripSeparator(std::move(path)); }

void Platform::FlushPersistentData() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.persistentSync) Module.persistentSync();
  });
#endif
}

void Platform::Quit() { QuitFlag() = true; }
bool Platform::QuitRequested() { return QuitFlag(); }
void Platform::ClearQuitRequest() { QuitFlag() = false; }

}  // namespace engine
