// Checks that a screenshot is a real picture: the expected size, many distinct colours,
// no colour covering most of it, and detail in every quarter. Exit code 0 when it is.
#include <cstdio>
#include <map>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

int main(int argc, char** argv) {
  // Exit code 2 marks wrong usage, apart from 1 for a picture that fails.
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE.png WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, which the 4-byte step below relies
  // on.
  unsigned char* data = stbi_load(argv[1], &w, &h, &n, 4);
  if (!data) {
    std::fprintf(stderr, "%s is not a readable PNG\n", argv[1]);
    return 1;
  }
  // The exit code, where 1 means failure. The checks set it and carry on, so one run prints all
  // the reasons.
  int ok = 0;
  std::map<int, int> colours;
  std::map<int, int> quarterColours[4];
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
      // Keeps the top five bits of each channel, so close shades count as one colour: 200 and 207
      // both become 25.
      int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
      colours[key] += 1;
      // Quarters are numbered 0 and 1 on top, 2 and 3 below; with h = 100, row 49 is still in the
      // top half and row 50 in the bottom.
      quarterColours[(y * 2 / h) * 2 + x * 2 / w][key] += 1;
    }
  }
  int most = 0;
  for (auto [key, count] : colours)
    most = count > most ? count : most;
  double share = static_cast<double>(most) / (static_cast<double>(w) * h);
  std::printf("%s: %dx%d, %zu colours, the commonest covers %.1f%%\n", argv[1], w, h,
              colours.size(), share * 100);
  if (w != std::atoi(argv[2]) || h != std::atoi(argv[3])) {
    std::fprintf(stderr, "wrong size\n");
    ok = 1;
  }
  if (colours.size() < 300 || share > 0.5) {
    std::fprintf(stderr, "too plain to be the scene\n");
    ok = 1;
  }
  for (const auto& q : quarterColours) {
    if (q.size() < 40) {
      std::fprintf(stderr, "a quarter of the picture is nearly blank\n");
      ok = 1;
    }
  }
  stbi_image_free(data);
  return ok;
}
