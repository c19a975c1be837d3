#pragma once
// The windowed frame loop. On the desktop a plain loop that returns after the last frame;
// in the browser every frame runs from the page's animation frame, so the call does not
// return: whatever the frames use must live on the heap, owned by the two functions.
#include <functional>

namespace engine {

// Runs `frame` until it returns false, then `finish` once.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finish);

}  // namespace engine
