/*
 * Pairs each source picture with the colour rules that classify its tiles. WriteTileset tries a
 * spec's rules in order and takes the first match, so each list opens with the shared blank rule
 * and a tile that matches nothing gets the spec's fallback kind.
 */
#include "tileset_catalog.h"

std::vector<TilesetSpec> TilesetCatalog() {
    using P = TileClassRule::Pixel;
    // Has to stay first: pure white also passes NotGrass, so an empty tile in spikes would
    // otherwise become Spikes.
    const TileClassRule blank{P::Blank, 0.9, TileKind::Unused, ""};
    return {
        {"grass", "Ts01.bmp", TileKind::Floor, "Ground",
         {blank, {P::Black, 0.6, TileKind::Hole, "Void"}}},
        {"grass_paths", "Ts41.bmp", TileKind::Floor, "Ground", {blank}},
        {"rocks", "Ts02.bmp", TileKind::Floor, "Ground", {blank, {P::Rock, 0.45, TileKind::Block, "Block"}}},
        {"pond", "Ts09.bmp", TileKind::Floor, "Ground", {blank, {P::Water, 0.5, TileKind::Hole, "Water"}}},
        {"cliff", "Ts06.bmp", TileKind::Wall, "Block", {blank, {P::Grass, 0.6, TileKind::Floor, "Ground"}}},
        {"spikes", "Ts18.bmp", TileKind::Floor, "Ground", {blank, {P::NotGrass, 0.5, TileKind::Spikes, "Spikes"}}},
        {"lava", "Ts19.bmp", TileKind::Floor, "Ground", {blank, {P::Lava, 0.4, TileKind::Spikes, "Spikes"}}},
        {"pit", "Ts25.bmp", TileKind::Floor, "Ground", {blank, {P::Black, 0.5, TileKind::Hole, "Void"}}},
        {"house_walls", "Ts34.bmp", TileKind::Wall, "Block", {blank}},
        {"dungeon_floor", "ts37.BMP", TileKind::Floor, "Ground", {blank}},
        {"dungeon_floor_dark", "ts36.BMP", TileKind::Floor, "Ground", {blank}},
    };
}
