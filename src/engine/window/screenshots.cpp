/*
 * Tries each due picture once and then drops it, so one that fails to save is not tried again.
 */
#include "engine/window/screenshots.hpp"

#include "engine/core/log.hpp"
#include "engine/render/gl_renderer.hpp"

namespace engine {

void Screenshots::TakeDue(double now, const GlRenderer* renderer) {
  for (auto it = due_.begin(); it != due_.end();) {
    // The 1e-9 s of slack keeps rounding from delaying a picture by a frame.
    if (it->time > now + 1e-9) {
      ++it;
      continue;
    }
    if (renderer && SavePng(renderer->ReadPixels(), it->file.string())) {
      Log("screenshot at ", now, " s: ", it->file.string());
    } else if (!renderer) {
      Log("screenshot ", it->file.string(), " skipped: nothing is drawn");
    }
    it = due_.erase(it);
  }
}

}  // namespace engine
