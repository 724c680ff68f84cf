// Converts the source pack's sprite archives and tile pictures into the game's sheets.
//   import_art SOURCE_DIR CONTENT_DIR        write CONTENT_DIR/sprites and CONTENT_DIR/tiles
//   import_art --contact FOLDER OUT.png      preview one source graphics folder
//   import_art --pivots SHEET.json OUT.png   preview a finished sheet standing on its pivots
// SOURCE_DIR is the folder holding Dink.ini, graphics/ and Tiles/.
#include "contact_sheet.h"
#include "generated_art.h"
#include "pivot_preview.h"
#include "sheet_builder.h"
#include "tileset_writer.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Gives the character for one tile in the printed map. These letters are repeated in the legend
// that _Import prints, so the two must change together.
char _Letter(TileKind kind) {
    switch (kind) {
        case TileKind::Floor: return 'f';
        case TileKind::Wall: return 'W';
        case TileKind::Block: return 'B';
        case TileKind::Spikes: return '^';
        case TileKind::Hole: return 'o';
        case TileKind::Unused: return '.';
    }
    // Reached only by a value that matches none of the cases.
    return '?';
}

// Runs the whole conversion: catalogued sprites, then the drawn sheets, then the tilesets. Errors
// arrive as exceptions and stop the run at that point, with the output written so far left in
// place.
int _Import(const std::filesystem::path& source, const std::filesystem::path& content) {
    const auto graphics = source / "graphics";
    const auto tiles = source / "Tiles";
    // Checked before any output folder is created, so a mistyped source path leaves the content
    // folder untouched.
    if (!std::filesystem::is_directory(graphics) || !std::filesystem::is_directory(tiles))
        throw std::runtime_error(source.string() + " has no graphics/ and Tiles/ folders");
    const auto spritesOut = content / "sprites";
    const auto tilesOut = content / "tiles";
    std::filesystem::create_directories(spritesOut);
    std::filesystem::create_directories(tilesOut);

    // The anchors are read once and shared by every sheet built below.
    const SequenceAnchors anchors = SequenceAnchors::Load(source / "Dink.ini");
    for (const auto& spec : SpriteCatalog()) {
        const Sheet sheet = BuildSheet(spec, graphics, anchors);
        WriteSheet(sheet, spritesOut);
        std::printf("sheet %-12s %3zu frames\n", sheet.name.c_str(), sheet.frames.size());
    }
    WriteSheet(DrawKeySheet(), spritesOut);
    std::printf("sheet key          (drawn)\n");
    WriteSheet(DrawSpikesSheet(), spritesOut);
    std::printf("sheet spikes       (drawn)\n");
    WriteSheet(DrawBloodSplatSheet(), spritesOut);
    std::printf("sheet blood_splat  (drawn)\n");
    WriteSheet(DrawLightningSheet(), spritesOut);
    std::printf("sheet lightning    (drawn)\n");

    for (const auto& spec : TilesetCatalog()) {
        const TilesetSummary summary = WriteTileset(spec, tiles, tilesOut);
        std::printf("tileset %s %d tiles, %d columns (f floor, W wall, B block, ^ spikes, o hole, . blank)\n",
                    summary.name.c_str(), summary.tileCount, summary.columns);
        // Prints the tiles as rows of a grid. The inner loop reads a full row each time, so
        // columns must be above zero and kinds needs an entry for every cell of the last row: with
        // 8 columns and 16 tiles, ids start at 0 and 8 and kinds is read up to 15.
        for (int id = 0; id < summary.tileCount; id += summary.columns) {
            std::string row = "  ";
            for (int c = 0; c < summary.columns; ++c) row += _Letter(summary.kinds[std::size_t(id + c)]);
            std::printf("%s\n", row.c_str());
        }
    }
    return 0;
}

}  // namespace

// Chooses the mode from the argument count, which includes the program name, and the first
// argument. The exit code is 0 on success, 1 when an exception was reported and 2 for wrong usage.
int main(int argc, char** argv) {
    // Tells SDL that the program uses its own main, so it has to come before other SDL calls.
    SDL_SetMainReady();
    try {
        if (argc == 4 && std::string(argv[1]) == "--contact") {
            WriteContactSheet(argv[2], argv[3]);
            return 0;
        }
        if (argc == 4 && std::string(argv[1]) == "--pivots") {
            WritePivotPreview(argv[2], argv[3]);
            return 0;
        }
        if (argc == 3) return _Import(argv[1], argv[2]);
        std::fprintf(stderr, "usage: import_art SOURCE_DIR CONTENT_DIR | --contact FOLDER OUT.png | --pivots SHEET.json OUT.png\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "import_art: %s\n", error.what());
        return 1;
    }
}
