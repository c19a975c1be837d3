/*
 * Compiles and links shader programs, logging the driver's message on failure. Build compiles both
 * stages, links them into a local program and hands it to the member only once the link succeeds.
 */
#include "engine/render/gl_objects.hpp"

#include <vector>

#include "engine/core/log.hpp"

namespace engine::gl {
namespace {

constexpr std::string_view kHeader = kShaderHeader;

GLuint Compile(std::string_view label, GLenum kind, std::string_view body) {
  GLuint shader = glCreateShader(kind);
  const char* parts[2] = {kHeader.data(), body.data()};
  const GLint sizes[2] = {static_cast<GLint>(kHeader.size()), static_cast<GLint>(body.size())};
  glShaderSource(shader, 2, parts, sizes);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still prints as a valid string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    Log("shader ", label, (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
        " does not compile: ", text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool Program::Build(std::string_view label, std::string_view vertex, std::string_view fragment) {
  GLuint vs = Compile(label, GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragment);
  // Checked after both compiles, so errors in both stages are logged in one run.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  ProgramName program = ProgramName::Make();
  glAttachShader(program.id(), vs);
  glAttachShader(program.id(), fs);
  glLinkProgram(program.id());
  // A shader still attached is only marked here; GL frees it with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program.id(), length, nullptr, text.data());
    Log("shader ", label, " does not link: ", text.data());
    return false;
  }
  // Replaces an earlier program only now; a failed Build leaves that one in use.
  program_ = std::move(program);
  return true;
}

}  // namespace engine::gl
