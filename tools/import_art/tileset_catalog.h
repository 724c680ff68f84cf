#pragma once
// The tile pictures the game uses and how each 50x50 tile is classified for the level
// loader. Classification is by colour so that it follows the art rather than a hand-kept
// list of ids: a tile is counted as water, void, lava and so on when most of its pixels are.
#include <string>
#include <vector>

enum class TileKind { Floor, Wall, Block, Spikes, Hole, Unused };

struct TileClassRule {
    // Pixel classes a rule can count; see tileset_writer.cpp for their colour tests.
    enum class Pixel { Water, Black, Lava, Rock, Grass, NotGrass, Blank };
    Pixel pixel;
    double minimumShare;  // the rule applies when at least this share of pixels match
    TileKind kind;
    std::string tag;
};

struct TilesetSpec {
    std::string name;    // file stem: <name>.png and <name>.tsj
    std::string source;  // file in the source's Tiles folder
    TileKind fallback;   // kind of a tile that no rule matches
    std::string fallbackTag;
    std::vector<TileClassRule> rules;  // first matching rule wins
};

std::vector<TilesetSpec> TilesetCatalog();
