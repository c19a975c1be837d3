// The application icon in the hicolor sizes: the size asked for, a rounded tile with a
// see-through outside and a solid inside, the same bytes on every call.
#include "art/app_icon.hpp"

#include <gtest/gtest.h>

namespace art {
namespace {

uint8_t AlphaAt(const engine::Image& image, int x, int y) {
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

TEST(AppIcon, EverySizeIsARoundedTileWithAClearOutside) {
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    engine::Image icon = PaintAppIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
    const int last = size - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
      EXPECT_EQ(AlphaAt(icon, x, y), 0) << x << "," << y;
    }
    for (auto [x, y] :
         {std::pair{size / 2, size / 2}, {size / 2, size / 8}, {size / 8, size / 2}}) {
      EXPECT_EQ(AlphaAt(icon, x, y), 255) << x << "," << y;
    }
  }
  EXPECT_EQ(PaintAppIcon(48).rgba, PaintAppIcon(48).rgba);
}

}  // namespace
}  // namespace art
