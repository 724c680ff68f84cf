#pragma once
// The game's sound effects, each a short recipe over the synth's blocks.
#include <string>
#include <vector>

struct SoundRecipe {
    std::string name;  // file stem in content/sounds/
    std::vector<float> (*make)();
};

const std::vector<SoundRecipe>& SoundRecipes();
