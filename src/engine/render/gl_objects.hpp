/*
 * Ties the lifetime of each OpenGL object to a C++ value. Name holds the id and the move-only
 * ownership, while a tag type supplies the matching create and delete calls, so a new kind of
 * object needs only a tag and an alias. Program builds on it for linked shaders. Creating and
 * deleting call GL, so the context must be current then, also when a non-empty owner is destroyed.
 */
#pragma once
// RAII owners of OpenGL names, and a linked shader program. Only the GL renderer's own
// files include this header.
#include "engine/render/gl_api.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace engine::gl {

template <class Tag>
class Name {
 public:
  // Owns nothing and calls no GL, so it can be a member before a context exists; Make creates the
  // object.
  Name() = default;
  static Name Make() {
    Name n;
    n.id_ = Tag::Create();
    return n;
  }
  // Takes over an existing id, which is deleted with this owner and must have no other.
  explicit Name(GLuint id) : id_(id) {}
  ~Name() { Reset(); }
  // The source is left at 0, so only one owner deletes the id.
  Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Name& operator=(Name&& o) noexcept {
    // Without this check a self-move would delete the object it is meant to keep.
    if (this != &o) {
      Reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Name(const Name&) = delete;
  Name& operator=(const Name&) = delete;
  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_) Tag::Delete(id_);
    // Back to empty, so a second Reset or the destructor does not delete the id again.
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

struct BufferTag {
  static GLuint Create() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArrayTag {
  static GLuint Create() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct TextureTag {
  static GLuint Create() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct FramebufferTag {
  static GLuint Create() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct RenderbufferTag {
  static GLuint Create() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
struct ProgramTag {
  static GLuint Create() { return glCreateProgram(); }
  static void Delete(GLuint id) { glDeleteProgram(id); }
};

using Buffer = Name<BufferTag>;
using VertexArray = Name<VertexArrayTag>;
using TextureName = Name<TextureTag>;
using ProgramName = Name<ProgramTag>;
using Framebuffer = Name<FramebufferTag>;
using Renderbuffer = Name<RenderbufferTag>;

// A vertex and fragment shader linked together. Empty (logged) when either fails.
class Program {
 public:
  bool Build(std::string_view label, std::string_view vertex, std::string_view fragment);
  explicit operator bool() const { return static_cast<bool>(program_); }
  void Use() const { glUseProgram(program_.id()); }
  // Gives -1 for a name the linked program does not use; the glUniform calls ignore that location.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

 private:
  ProgramName program_;
};

}  // namespace engine::gl
