/*
 * Writes an RGBA picture to disk as a PNG, creating the folders it needs first; a failure is
 * logged and returned as false.
 */
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/render/gl_renderer.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool SavePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log("screenshot ", path, " not written: empty picture");
    return false;
  }
  // A folder error is ignored here: if the folder is still missing, the write below fails and is
  // logged.
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    Log("screenshot ", path, " cannot be written");
    return false;
  }
  return true;
}

}  // namespace engine
