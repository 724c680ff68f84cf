/*
 * Turns one source picture into a PNG and a Tiled JSON tileset. WriteTileset walks the tiles in id
 * order, crops each one, has its pixels counted against the spec's rules, and turns the resulting
 * kind into collider and tag properties. The same kinds go into the returned summary, so its list
 * and the JSON agree on ids.
 */
#include "tileset_writer.h"

#include "image.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

// The classes overlap, so rule order settles ties: black passes Rock and NotGrass as well as
// Black, and white passes NotGrass as well as Blank.
bool _Matches(TileClassRule::Pixel pixel, const std::uint8_t* px) {
    const int r = px[0], g = px[1], b = px[2];
    // Green must lead both other channels by more than 8, so (100, 109, 100) is grass while (100,
    // 108, 100) and every grey are not.
    const bool grass = g > r + 8 && g > b + 8;
    switch (pixel) {
        case TileClassRule::Pixel::Water: return b > r + 25 && b > g + 5;
        case TileClassRule::Pixel::Black: return r < 24 && g < 24 && b < 24;
        case TileClassRule::Pixel::Lava: return r > 180 && g > 60 && b < 90 && r > g;
        case TileClassRule::Pixel::Rock:
            return std::max({r, g, b}) - std::min({r, g, b}) < 25 && std::max({r, g, b}) < 110;
        case TileClassRule::Pixel::Grass: return grass;
        case TileClassRule::Pixel::NotGrass: return !grass;
        case TileClassRule::Pixel::Blank: return r == 255 && g == 255 && b == 255;
    }
    return false;
}

TileKind _Classify(const TilesetSpec& spec, const Image& tile) {
    for (const auto& rule : spec.rules) {
        int hits = 0;
        for (int y = 0; y < tile.height; ++y)
            for (int x = 0; x < tile.width; ++x) hits += _Matches(rule.pixel, tile.At(x, y)) ? 1 : 0;
        // The share is scaled to a pixel count: 0.45 of a 50x50 tile needs 1125 hits. Reaching the
        // threshold exactly is enough.
        if (hits >= rule.minimumShare * tile.width * tile.height) return rule.kind;
    }
    return spec.fallback;
}

// Searches by kind, not by the rule that matched. Two rules of one kind in a spec would both get
// the first one's tag, and a rule sharing the fallback's kind would replace the fallback tag.
std::string _TagFor(const TilesetSpec& spec, TileKind kind) {
    for (const auto& rule : spec.rules)
        if (rule.kind == kind) return rule.tag;
    return spec.fallbackTag;
}

nlohmann::ordered_json _Property(const std::string& name, const std::string& value) {
    return {{"name", name}, {"type", "string"}, {"value", value}};
}

}  // namespace

const char* TileKindName(TileKind kind) {
    switch (kind) {
        case TileKind::Floor: return "floor";
        case TileKind::Wall: return "wall";
        case TileKind::Block: return "block";
        case TileKind::Spikes: return "spikes";
        case TileKind::Hole: return "hole";
        case TileKind::Unused: return "blank";
    }
    return "?";
}

TilesetSummary WriteTileset(const TilesetSpec& spec, const std::filesystem::path& tilesFolder,
                            const std::filesystem::path& outFolder) {
    const Image source = LoadOpaqueBmp(tilesFolder / spec.source);
    // Checked before any output is written; a partial tile at an edge would be dropped by the
    // divisions below.
    if (source.width % kTileSize != 0 || source.height % kTileSize != 0)
        throw std::runtime_error(spec.source + " is not a whole number of " + std::to_string(kTileSize) + " px tiles");
    TilesetSummary summary;
    summary.name = spec.name;
    summary.columns = source.width / kTileSize;
    summary.tileCount = summary.columns * (source.height / kTileSize);
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (int id = 0; id < summary.tileCount; ++id) {
        // Ids run left to right, then down: with 5 columns, id 7 is column 2 of row 1, at pixel
        // (100, 50).
        const Rect area{(id % summary.columns) * kTileSize, (id / summary.columns) * kTileSize, kTileSize, kTileSize};
        const TileKind kind = _Classify(spec, source.Crop(area));
        summary.kinds.push_back(kind);
        nlohmann::ordered_json properties = nlohmann::ordered_json::array();
        if (kind == TileKind::Unused) {
            properties.push_back({{"name", "blank"}, {"type", "bool"}, {"value", true}});
        } else {
            // A hole carries no collider property, so its tag alone marks it for the loader.
            if (kind != TileKind::Hole) properties.push_back(_Property("collider", TileKindName(kind)));
            const std::string tag = _TagFor(spec, kind);
            if (!tag.empty()) properties.push_back(_Property("tag", tag));
        }
        tiles.push_back({{"id", id}, {"properties", properties}});
    }
    const nlohmann::ordered_json document = {
        {"type", "tileset"},         {"version", "1.10"},
        {"tiledversion", "1.10.2"},  {"name", spec.name},
        {"tilewidth", kTileSize},    {"tileheight", kTileSize},
        {"columns", summary.columns}, {"tilecount", summary.tileCount},
        {"image", spec.name + ".png"}, {"imagewidth", source.width},
        {"imageheight", source.height}, {"margin", 0},
        {"spacing", 0},              {"tiles", tiles}};
    SavePng(source, outFolder / (spec.name + ".png"));
    std::ofstream out(outFolder / (spec.name + ".tsj"), std::ios::binary);
    out << document.dump(2) << '\n';
    if (!out) throw std::runtime_error("cannot write " + (outFolder / (spec.name + ".tsj")).string());
    return summary;
}
