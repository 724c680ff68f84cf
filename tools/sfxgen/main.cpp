// Writes the game's sound effects as 16-bit mono 44.1 kHz WAVs.
//   sfxgen OUT_DIR        usually content/sounds
#include "recipes.h"
#include "wav_file.h"

#include <cstdio>
#include <exception>
#include <filesystem>

// Renders and writes one recipe at a time. An exception ends the run with status 1 and leaves the
// files already written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        // Creates missing parent folders too, and accepts a folder that already exists.
        std::filesystem::create_directories(folder);
        for (const auto& recipe : SoundRecipes()) {
            const auto samples = recipe.make();
            WriteWav(folder / (recipe.name + ".wav"), samples);
            // One sample per frame, so 22050 samples print as 0.50 s.
            std::printf("%-10s %.2f s\n", recipe.name.c_str(), double(samples.size()) / kSampleRate);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sfxgen: %s\n", error.what());
        return 1;
    }
}
