#pragma once
// Runs the game's frames. On a desktop it loops until the frame returns false; in a browser the
// page must get control back between frames, so each frame runs from the browser's animation
// callback instead, and RunFrameLoop never returns (the program lives on in the page).
#include <functional>

namespace engine {

// frame returns false to end the loop. Callers keep no state on their own stack that frame
// relies on after the loop has ended: in a browser, code after the call does not run.
void RunFrameLoop(std::function<bool()> frame);

}  // namespace engine
