#pragma once
// Cuts a source tile picture into 50x50 tiles and writes it as <name>.png plus a Tiled
// tileset <name>.tsj whose tile properties ("collider", "tag") drive the level loader.
#include "tileset_catalog.h"

#include <filesystem>

inline constexpr int kTileSize = 50;

struct TilesetSummary {
    std::string name;
    int columns = 0;
    int tileCount = 0;
    std::vector<TileKind> kinds;  // by tile id
};

// Throws std::runtime_error on unreadable input, a size that is not whole tiles, or a
// failed write.
TilesetSummary WriteTileset(const TilesetSpec& spec, const std::filesystem::path& tilesFolder,
                            const std::filesystem::path& outFolder);

const char* TileKindName(TileKind kind);
