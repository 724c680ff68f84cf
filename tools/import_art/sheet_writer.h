#pragma once
// Packs finished frames into <name>.png and writes <name>.json beside it, in the sheet
// format the engine's animation code reads (see README.md).
#include "image.h"

#include <filesystem>
#include <string>
#include <vector>

struct SheetFrame {
    Image pixels;
    double pivotX = 0.5;  // fraction of the frame from its left edge
    double pivotY = 0.0;  // fraction of the frame from its bottom edge, y up
};

// A marked frame of a clip: the engine calls `function` on the object's receivers when the
// clip reaches it.
struct SheetEvent {
    int frame = 0;  // index into the clip's frame list
    std::string function;
};

struct SheetClip {
    std::string name;
    std::vector<int> frames;
    double fps = 10;
    bool loop = true;
    std::vector<SheetEvent> events;
};

struct Sheet {
    std::string name;
    std::vector<SheetFrame> frames;
    std::vector<SheetClip> clips;
};

inline constexpr int kPixelsPerUnit = 50;

// Throws std::runtime_error if a file cannot be written.
void WriteSheet(const Sheet& sheet, const std::filesystem::path& folder);
