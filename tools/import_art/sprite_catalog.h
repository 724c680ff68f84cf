#pragma once
// The choice of source frames that make up each of the game's sprite sheets. Everything the
// game shows as a character, prop or effect is listed here; the importer packs nothing else.
#include <string>
#include <vector>

// Where a clip's pivot sits: the source's own ground point from Dink.ini when it has a sane
// one, else the bottom centre of the clip's frames (characters, props), or their centre
// (effects and projectiles that float).
enum class AnchorMode { Ground, Center };

struct ClipSpec {
    std::string name;
    std::string folder;               // relative to the source's graphics folder
    std::vector<std::string> frames;  // frame file names within that folder
    double fps = 10;
    bool loop = true;
    AnchorMode anchor = AnchorMode::Ground;
};

struct SheetSpec {
    std::string name;  // file stem: <name>.png and <name>.json
    std::vector<ClipSpec> clips;
};

// "DS-W6-" with 1..3 gives {"DS-W6-01.BMP", "DS-W6-02.BMP", "DS-W6-03.BMP"}.
std::vector<std::string> FrameRange(const std::string& prefix, int first, int last);

std::vector<SheetSpec> SpriteCatalog();
