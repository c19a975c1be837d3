// tilefall-icon FOLDER SIZE...: writes the application icon as FOLDER/SIZE.png for
// every size given.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "art/app_icon.hpp"
#include "engine/render/gl_renderer.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tilefall-icon FOLDER SIZE...\n";
    return 2;
  }
  const std::string folder = argv[1];
  // Sizes are checked and written one at a time: with "64 0" the file 64.png is already written
  // when the 0 ends the run with 2.
  for (int i = 2; i < argc; ++i) {
    int size = 0;
    const char* end = argv[i] + std::strlen(argv[i]);
    // from_chars stops at the first character that is no digit, so "64px" parses as 64 and only
    // stop != end rejects it.
    auto [stop, error] = std::from_chars(argv[i], end, size);
    if (error != std::errc() || stop != end || size < 1 || size > 1024) {
      std::cerr << "tilefall-icon: a size is a whole number from 1 to 1024, got \"" << argv[i]
                << "\"\n";
      return 2;
    }
    if (!engine::SavePng(art::PaintAppIcon(size), folder + "/" + std::to_string(size) + ".png"))
      return 1;
  }
  return 0;
}
