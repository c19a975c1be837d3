/*
 * Passes context queries on to libepoxy; a context must be current.
 */
#include "engine/render/gl_api.hpp"

namespace engine::gl {

int ContextVersion() {
  return epoxy_gl_version();
}

bool HasExtension(const char* name) {
  return epoxy_has_gl_extension(name);
}

}  // namespace engine::gl
