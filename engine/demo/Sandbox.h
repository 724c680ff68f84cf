#pragma once
// The Sandbox scene: a tiled floor, a walking animated character, props in front of and
// behind it, a text, a button that plays a sound and a particle burst. It is an ordinary
// Tiled map (content/scenes/Sandbox.tmj) with templates under content/templates/Sandbox/;
// this loads it on a runtime whose services (render, input, audio, UI) the caller made.
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

bool LoadSandbox(Runtime& rt, std::string* error = nullptr);

}  // namespace engine
