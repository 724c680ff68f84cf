#pragma once
// Ground points of the source's animation sequences, read from its Dink.ini: each
// "load_sequence" line names a frame-file prefix and, for most sprites, the pixel (from the
// frame's top-left) where the sprite touches the ground.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct AnchorPoint {
    int x = 0;
    int y = 0;
};

class SequenceAnchors {
public:
    // A missing file yields an empty table; the importer then falls back to frame bounds.
    static SequenceAnchors Load(const std::filesystem::path& iniPath);

    // folder like "foes/Pill", frame prefix like "F1-W3-"; both case-insensitive.
    std::optional<AnchorPoint> Find(const std::string& folder, const std::string& prefix) const;

private:
    std::map<std::string, AnchorPoint> anchors;  // key: lower-case "graphics/folder/prefix"
};
