// Checks the committed art, sound, music and font files against the formats the engine
// reads, so that a bad re-import or a hand edit fails here instead of at load time.
#include <SDL.h>
#include "BuildPaths.h"
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kContent = GAME_CONTENT_DIR;

// Looks only at the folder itself, not below it. A missing folder gives an empty list, so callers
// that need files assert that the list is not empty.
std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.is_regular_file() && item.path().extension() == extension) files.push_back(item.path());
    // Directory order is unspecified; sorting makes failures appear in the same order on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);  // throws on malformed input, which fails the calling test
}

struct PixelSize {
    int width = 0, height = 0;
};

// An image that cannot be loaded comes back as 0 by 0, which callers catch by asserting a width
// above 0.
PixelSize LoadPngSize(const fs::path& path) {
    SDL_Surface* surface = IMG_Load(path.string().c_str());
    if (!surface) return {};
    const PixelSize size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
}

// Returns at most count bytes. A shorter file gives fewer and a missing one none, so comparing
// with an expected signature fails instead of matching leftover zeros.
std::vector<char> ReadBytes(const fs::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(count);
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

}  // namespace

// Follows each sheet from its JSON to the image it names, then to its frames, then to the clips
// that index those frames. ASSERT is used where later checks would make no sense after a failure,
// and it ends the whole test; EXPECT lets the remaining sheets be checked too. A missing key makes
// at() throw, which also fails the test.
TEST(SpriteSheets, EveryJsonDescribesItsImage) {
    const auto sheets = FilesWithExtension(kContent / "sprites", ".json");
    ASSERT_FALSE(sheets.empty());
    for (const auto& path : sheets) {
        SCOPED_TRACE(path.filename().string());
        const json sheet = ReadJson(path);
        ASSERT_TRUE(sheet.at("image").is_string());
        EXPECT_EQ(sheet.at("pixelsPerUnit"), 50);
        // The image name is taken relative to the sheet's own folder.
        const PixelSize image = LoadPngSize(path.parent_path() / sheet["image"].get<std::string>());
        ASSERT_GT(image.width, 0) << "image missing or unreadable";

        const json& frames = sheet.at("frames");
        ASSERT_TRUE(frames.is_array());
        ASSERT_FALSE(frames.empty());
        for (const auto& frame : frames) {
            const int x = frame.at("x"), y = frame.at("y"), w = frame.at("w"), h = frame.at("h");
            // The right and bottom edges may touch the image's border: in an image 200 wide, x 150
            // with w 50 ends at 200 and passes, while x 151 fails.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= image.width && y + h <= image.height)
                << "frame " << frame.dump() << " outside " << image.width << "x" << image.height;
            EXPECT_TRUE(frame.at("pivotX").is_number() && frame.at("pivotY").is_number());
        }

        const json& clips = sheet.at("clips");
        ASSERT_TRUE(clips.is_object());
        ASSERT_FALSE(clips.empty());
        for (const auto& [name, clip] : clips.items()) {
            SCOPED_TRACE(name);
            EXPECT_GT(clip.at("fps").get<double>(), 0.0);
            EXPECT_TRUE(clip.at("loop").is_boolean());
            ASSERT_FALSE(clip.at("frames").empty());
            // Indices count from zero, so with 8 frames 0 to 7 are valid. The integer test comes
            // first because get would throw on a string and silently cut 1.5 down to 1.
            for (const auto& index : clip["frames"])
                EXPECT_TRUE(index.is_number_integer() && index.get<int>() >= 0 && index.get<int>() < int(frames.size()))
                    << "frame index " << index.dump();
        }
    }
}

// The reverse of the check above: collects the image names of all sheets, then looks up each PNG
// by bare file name. An image left behind after its sheet was renamed or removed fails here.
TEST(SpriteSheets, EveryPngBelongsToASheet) {
    std::set<std::string> referenced;
    for (const auto& path : FilesWithExtension(kContent / "sprites", ".json"))
        referenced.insert(ReadJson(path).at("image").get<std::string>());
    for (const auto& png : FilesWithExtension(kContent / "sprites", ".png"))
        EXPECT_TRUE(referenced.count(png.filename().string())) << png.filename() << " is not used by any sheet";
}

// The sheets and clips that characters, props and effects are built on.
TEST(SpriteSheets, TheGameFindsTheClipsItPlays) {
    // Keys are sheet file names without the extension, and clip names must match exactly, capitals
    // included. Sheets may hold more clips than are listed; only a missing one fails.
    const std::map<std::string, std::vector<std::string>> required = {
        {"hero", {"Idle", "Walk", "Run", "Dash", "Attack", "Hurt", "Die", "Dead", "Fall"}},
        {"slime", {"Idle", "Walk", "Die"}},
        {"goblin", {"Idle", "Walk", "Attack", "Die"}},
        {"bug", {"Idle", "Run", "Die"}},
        {"spikeball", {"Idle", "Walk"}},
        {"mage", {"Idle", "Walk", "Attack"}},
        {"slayer", {"Idle", "Walk", "Attack", "Die"}},
        {"stone_giant", {"Idle", "Walk", "Attack", "Die"}},
        {"dragon", {"Idle", "Fly"}},
        {"princess", {"Idle", "Walk"}},
        {"chest", {"Idle", "Open"}},
        {"door", {"Locked", "Open", "Unlocked"}},
        {"barrel", {"Idle", "Die"}},
        {"fireball", {"Fly"}},
        {"magic_bolt", {"Fly"}},
        {"coin", {"Idle"}},
        {"heart", {"Idle"}},
        {"key", {"Idle"}},
        {"explosion", {"Idle"}},
        {"blood", {"Idle"}},
        {"shadow", {"Idle"}},
    };
    for (const auto& [sheetName, clipNames] : required) {
        SCOPED_TRACE(sheetName);
        const fs::path path = kContent / "sprites" / (sheetName + ".json");
        // Asserted before reading, because parsing a file that is not there would throw a less
        // helpful parse error.
        ASSERT_TRUE(fs::exists(path));
        const json clips = ReadJson(path).at("clips");
        for (const auto& clip : clipNames) EXPECT_TRUE(clips.contains(clip)) << "missing clip " << clip;
    }
}

// Compares what each tileset says about its image with the image itself, then checks the tile
// entries for range, duplicates and known collider kinds.
TEST(Tilesets, EveryTsjMatchesItsImage) {
    // The collider values a tile may carry; another spelling fails below.
    const std::set<std::string> colliders = {"wall", "block", "spikes", "floor"};
    // The town's sets and each world's recoloured ones beside them.
    auto tilesets = FilesWithExtension(kContent / "tiles", ".tsj");
    // Goes exactly one folder deep: .tsj files nested further down are not picked up.
    for (const auto& item : fs::directory_iterator(kContent / "tiles"))
        if (item.is_directory())
            for (const auto& world : FilesWithExtension(item.path(), ".tsj")) tilesets.push_back(world);
    ASSERT_FALSE(tilesets.empty());
    for (const auto& path : tilesets) {
        // The path relative to the content folder tells apart tilesets that share a file name in
        // different worlds.
        SCOPED_TRACE(fs::relative(path, kContent).string());
        const json tileset = ReadJson(path);
        EXPECT_EQ(tileset.at("type"), "tileset");
        const int tileWidth = tileset.at("tilewidth"), tileHeight = tileset.at("tileheight");
        EXPECT_EQ(tileWidth, 50);
        EXPECT_EQ(tileHeight, 50);
        EXPECT_EQ(tileset.at("margin"), 0);
        EXPECT_EQ(tileset.at("spacing"), 0);
        const PixelSize image = LoadPngSize(path.parent_path() / tileset.at("image").get<std::string>());
        ASSERT_GT(image.width, 0) << "image missing or unreadable";
        EXPECT_EQ(tileset.at("imagewidth"), image.width);
        EXPECT_EQ(tileset.at("imageheight"), image.height);
        const int columns = tileset.at("columns"), count = tileset.at("tilecount");
        // Whole tiles only, by integer division: a 400 by 150 image gives 8 columns and 8 * 3 = 24
        // tiles, and a 420 wide one still gives 8 columns.
        EXPECT_EQ(columns, image.width / tileWidth);
        EXPECT_EQ(count, columns * (image.height / tileHeight));

        // Ids already met in this tileset; insert reports false in its second value when an id
        // comes again.
        std::set<int> seen;
        for (const auto& tile : tileset.at("tiles")) {
            const int id = tile.at("id");
            // Ids count from zero, so a set of 24 tiles allows 0 to 23. A tileset need not list
            // every tile, but each one listed must have a properties array.
            EXPECT_TRUE(id >= 0 && id < count) << "tile id " << id;
            EXPECT_TRUE(seen.insert(id).second) << "tile id " << id << " listed twice";
            for (const auto& property : tile.at("properties")) {
                ASSERT_TRUE(property.at("name").is_string());
                ASSERT_TRUE(property.contains("type") && property.contains("value"));
                // Other properties are allowed and only need a name, a type and a value.
                if (property["name"] == "collider") {
                    EXPECT_TRUE(colliders.count(property["value"].get<std::string>())) << property.dump();
                }
            }
        }
    }
}

// Loads each named effect with SDL and checks the format stored in the file, before any conversion
// for playback. Only the listed names are checked, so a new effect has to be added here to be
// covered.
TEST(Sounds, EveryEffectIsShortMono16BitAt44100) {
    const std::vector<std::string> names = {"coin",      "hit",   "hurt",      "swing", "dash", "door",
                                            "chest",     "levelup", "menu",    "confirm", "explosion", "shoot",
                                            "enemy_die", "step",  "key",       "fall",  "gameover", "win"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const fs::path path = kContent / "sounds" / (name + ".wav");
        SDL_AudioSpec wav{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // Asserted, since the spec and length mean nothing if loading failed.
        ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &wav, &buffer, &length), nullptr) << SDL_GetError();
        EXPECT_EQ(wav.freq, 44100);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.format, AUDIO_S16LSB);
        // Length is in bytes: two per sample, one channel, 44100 samples a second, so 44100 bytes
        // last 0.5 s. The limits below therefore mean more than 1764 and fewer than 264600 bytes.
        // The figure is only right when the three format checks above hold.
        const double seconds = double(length) / 2.0 / 44100.0;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 3.0);
        // SDL allocated the samples, so they are released here on each turn; failed EXPECTs do not
        // return early and still reach this.
        SDL_FreeWAV(buffer);
    }
}

TEST(MusicAndFonts, FilesHaveTheirFormatsSignature) {
    // The font signatures pass their length of 4 because they begin with a zero byte: built from a
    // plain C string they would be empty, no bytes would be read, and the check would match any
    // file.
    const std::vector<std::pair<fs::path, std::string>> files = {
        {"music/title.ogg", "OggS"},     {"music/level.ogg", "OggS"}, {"music/boss.ogg", "OggS"},
        {"music/gameover.ogg", "OggS"},  {"music/win.ogg", "OggS"},
        {"music/forest.ogg", "OggS"},    {"music/snow.ogg", "OggS"},  {"music/marsh.ogg", "OggS"},
        {"music/magic.ogg", "OggS"},
        {"fonts/DejaVuSans.ttf", std::string("\0\1\0\0", 4)}, {"fonts/DejaVuSans-Bold.ttf", std::string("\0\1\0\0", 4)},
    };
    for (const auto& [relative, magic] : files) {
        SCOPED_TRACE(relative.string());
        // Reads just as many bytes as the signature has, so only the start of each file is checked
        // and the rest is not decoded.
        const auto bytes = ReadBytes(kContent / relative, magic.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), magic);
    }
}

// Searches the credits for each folder name with its slash, so a plain mention of the word "music"
// does not count. A missing credits file reads as empty text and fails for every folder.
TEST(Credits, NamesEveryContentFolderAndShipsTheLicences) {
    std::ifstream in(kContent / "CREDITS.md");
    const std::string credits{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const std::string folder : {"sprites/", "tiles/", "sounds/", "music/", "fonts/"})
        EXPECT_NE(credits.find(folder), std::string::npos) << folder;
    // Only the presence of the licence files is checked, not their text.
    EXPECT_TRUE(fs::exists(kContent / "licenses" / "freedink-data-copyright.txt"));
    EXPECT_TRUE(fs::exists(kContent / "fonts" / "DejaVu-LICENSE.txt"));
}
