/*
 * Passes the address to the engine's renderer, or logs it when there is none.
 */
#include "engine/render/url.hpp"

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

void OpenURL(const Engine& engine, std::string_view url) {
  if (Renderer* r = Renderer::Of(engine)) {
    r->OpenURL(url);
  } else {
    Log("open URL ", url);
  }
}

}  // namespace engine
