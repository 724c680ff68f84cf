// Each world draws its levels with its own recoloured tilesets and plays its own music. The
// recoloured sets must keep the town's tile layout (a map's tile ids mean the same floor, wall
// or hole in every world), and a level must not mix one world's name with another's look.
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json ReadWorldJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

struct WorldLook {
    std::string folder;  // under content/tiles/, empty for the town's own sets
    std::string music;   // the world's track, empty for the level manager template's own
};

const std::map<std::string, WorldLook>& WorldLookTable() {
    static const std::map<std::string, WorldLook> looks = {
        {"CentralTown", {"", ""}},
        {"AncientForest", {"forest", "music/forest.ogg"}},
        {"SnowyMountains", {"snow", "music/snow.ogg"}},
        {"Marshlands", {"marsh", "music/marsh.ogg"}},
        {"MagicSpawn", {"magic", "music/magic.ogg"}},
    };
    return looks;
}

std::string MapWorld(const json& map) {
    if (map.contains("properties"))
        for (const auto& property : map["properties"])
            if (property.at("name") == "world") return property.at("value");
    return "CentralTown";
}

}  // namespace

TEST(WorldLooks, EveryWorldTilesetKeepsTheTownLayout) {
    const fs::path tiles = fs::path(test_support::ContentDir()) / "tiles";
    for (const auto& [world, look] : WorldLookTable()) {
        if (look.folder.empty()) continue;
        SCOPED_TRACE(world);
        int sets = 0;
        for (const auto& entry : fs::directory_iterator(tiles)) {
            if (entry.path().extension() != ".tsj") continue;
            ++sets;
            SCOPED_TRACE(entry.path().filename().string());
            const fs::path recoloured = tiles / look.folder / entry.path().filename();
            ASSERT_TRUE(fs::exists(recoloured));
            const json town = ReadWorldJson(entry.path()), other = ReadWorldJson(recoloured);
            for (const char* key : {"columns", "tilecount", "tilewidth", "tileheight", "imagewidth", "imageheight",
                                    "image", "tiles"})
                EXPECT_EQ(other.at(key), town.at(key)) << key;
            EXPECT_TRUE(fs::exists(recoloured.parent_path() / other.at("image").get<std::string>()));
        }
        EXPECT_GT(sets, 0);
    }
}

TEST(WorldLooks, EveryLevelWearsItsOwnWorld) {
    const fs::path scenes = fs::path(test_support::ContentDir()) / "scenes";
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(scenes)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".tmj" || name.rfind("Level", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++levels;
        const json map = ReadWorldJson(entry.path());
        const std::string world = MapWorld(map);
        ASSERT_TRUE(WorldLookTable().count(world)) << "unknown world " << world;
        const WorldLook& look = WorldLookTable().at(world);
        const std::string prefix = "../tiles/" + (look.folder.empty() ? "" : look.folder + "/");
        for (const auto& tileset : map.at("tilesets")) {
            const std::string source = tileset.at("source");
            const std::string file = source.substr(source.rfind('/') + 1);
            EXPECT_EQ(source, prefix + file) << "a tileset of another world";
        }
        // Away from the town a level plays a track of its own: its world's unless its draft chose one.
        if (look.music.empty()) continue;
        bool playsIt = false;
        for (const auto& layer : map.at("layers")) {
            if (!layer.contains("objects")) continue;
            for (const auto& object : layer["objects"]) {
                if (object.value("type", "") != "Game/LevelManager" || !object.contains("properties")) continue;
                for (const auto& property : object["properties"])
                    if (property.at("name").get<std::string>().ends_with("levelMusic"))
                        playsIt = fs::exists(fs::path(test_support::ContentDir()) / property.at("value").get<std::string>());
            }
        }
        EXPECT_TRUE(playsIt) << "its level manager plays the town's track, not " << look.music;
    }
    EXPECT_GT(levels, 0);
}
