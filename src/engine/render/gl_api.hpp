#pragma once
// The OpenGL API the renderer draws through: core GL 3.3 through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL2) in the browser. Shader sources carry no #version line: the
// header for the context comes first.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// After gl3.h, whose types it uses.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

#ifdef __cplusplus
#include <string_view>

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr std::string_view kShaderHeader = "#version 300 es\n";
// WebGL has no texture swizzle.
inline constexpr bool kTextureSwizzle = false;
#else
inline constexpr std::string_view kShaderHeader = "#version 330 core\n";
inline constexpr bool kTextureSwizzle = true;
#endif

// The context's GL version times ten (33 for 3.3); GLES 3.0 counts as 33, its equal here.
int ContextVersion();
bool HasExtension(const char* name);

}  // namespace engine::gl
#endif
