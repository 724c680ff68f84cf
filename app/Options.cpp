/*
 * Walks argv from front to back and fills an Options struct. Flags set a field at once; options
 * with a value take the next argument through the `value` lambda, which also moves the loop index
 * past it. The first problem ends the walk with false and a message in `error`, and fields set
 * before it keep what they were given. When an option is repeated, the last value wins, except for
 * --set, whose pairs pile up in order.
 */
#include "Options.h"

#include <cstdlib>
#include <cstring>

namespace {
// Accepts text only if strtol consumes it to the end: "12" passes, "12x" stops at the x and fails.
// `out` is untouched on failure.
bool ParseLong(const char* s, long& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  // For "" strtol returns 0 with `end` on the terminator, so without the first test an empty
  // argument would pass as 0.
  if (!s[0] || *end) return false;
  out = v;
  return true;
}
}  // namespace

const char* UsageText() {
  return "usage: game [options]\n"
         "  --scene NAME          start in a scene (a scene name or a path to a .tmj file)\n"
         "  --headless            no window and no sound; a fixed step, as fast as it can\n"
         "  --frames N            stop after N frames\n"
         "  --seed N              seed the random generator\n"
         "  --data-dir DIR        keep save slots and the log in DIR\n"
         "  --content-dir DIR     read the game's data from DIR\n"
         "  --input FILE          replay recorded input\n"
         "  --record FILE         record input\n"
         "  --dump-state          print the game state as JSON at the end\n"
         "  --dump-every K        ... and every K frames\n"
         "  --screenshot FILE     save the last frame as a PNG\n"
         "  --touch               show the touch controls\n"
         "  --fullscreen          start in full screen\n"
         "  --debug-physics       draw colliders and probes\n"
         "  --ranking-endpoint U  the score service's address\n"
         "  --set KEY=VALUE       override a setting for this run (audio.music=0.5)\n"
         "  --settings FILE       read settings from FILE instead of the user's config folder\n"
         "  game ranking top10|profile|ack [--ranking-endpoint URL] [--user-id ID] [--user-name NAME] [--score N]\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like: "--scene --headless" names a scene
      // "--headless" and leaves headless off.
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dump-state") {
      o.dumpState = true;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--debug-physics") {
      o.debugPhysics = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--frames" || a == "--dump-every" || a == "--seed") {
      if (!value(v)) return false;
      // A negative count must not get through, since -1 in Options::frames means that no limit was
      // given. Zero is allowed: "--frames 0" ends the loop before its first frame.
      if (!ParseLong(v, n) || n < 0) {
        error = a + " needs a whole number, got '" + v + "'";
        return false;
      }
      if (a == "--frames") o.frames = n;
      if (a == "--dump-every") {
        o.dumpEvery = n;
        // Asking for periodic dumps also asks for the one at the end; with K = 0 that last one is
        // all there is.
        o.dumpState = true;
      }
      if (a == "--seed") o.seed = static_cast<uint64_t>(n);
    } else if (a == "--scene" || a == "--data-dir" || a == "--content-dir" || a == "--input" || a == "--record" ||
               a == "--screenshot" || a == "--ranking-endpoint" || a == "--set" || a == "--settings") {
      if (!value(v)) return false;
      // An empty folder or file name would quietly mean "the default" (for --data-dir, the
      // player's own saves) or the current folder; it is always a slip.
      if (!*v) {
        error = a + " needs a non-empty value";
        return false;
      }
      if (a == "--scene") o.scene = v;
      if (a == "--data-dir") o.dataDir = v;
      if (a == "--content-dir") o.contentDir = v;
      if (a == "--input") o.inputFile = v;
      if (a == "--record") o.recordFile = v;
      if (a == "--screenshot") o.screenshot = v;
      if (a == "--ranking-endpoint") o.rankingEndpoint = v;
      if (a == "--settings") o.settingsFile = v;
      if (a == "--set") {
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c", and "a=" gives an
        // empty value.
        const char* eq = std::strchr(v, '=');
        if (!eq) {
          error = std::string("--set needs KEY=VALUE, got '") + v + "'";
          return false;
        }
        o.settingOverrides.emplace_back(std::string(v, eq), std::string(eq + 1));
      }
    } else if (a == "--help" || a == "-h") {
      // Not a message but a marker: main compares `error` with this exact text to print the usage
      // and exit with 0, so change both together.
      error = "help";
      return false;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}
