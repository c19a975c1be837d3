#include <cstring>

#include "engine/render/gl_api.hpp"

namespace engine::gl {

// WebGL2 is OpenGL ES 3.0, which has what the renderer takes from GL 3.3.
int ContextVersion() {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major >= 3 ? 33 : major * 10 + minor;
}

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

}  // namespace engine::gl
