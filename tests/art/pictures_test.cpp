/*
 * Checks that the pictures can be told apart by outline and by colour, that the floor style is a
 * cut-out on clear ground while the billboard style is an opaque panel, and that both styles of a
 * picture show the same drawing. The last test asks similar things of the countdown numbers.
 * Images come from the shared library, and pairwise loops make each new picture answer to those
 * already there.
 */
#include <gtest/gtest.h>

#include <set>

#include "art/test_support.hpp"

namespace art {
namespace {

using test::SharedLibrary;

const std::vector<Picture>& Pictures() {
  return SharedLibrary().pictures;
}

TEST(Pictures, AtLeastEightPairsOfTheRightSize) {
  ASSERT_GE(Pictures().size(), 8u);
  std::set<std::string> names;
  for (const Picture& p : Pictures()) {
    names.insert(p.name);
    for (const engine::Image* image : {&p.billboard, &p.floor}) {
      EXPECT_EQ(image->width, kPictureSize);
      EXPECT_EQ(image->height, kPictureSize);
      EXPECT_EQ(image->rgba.size(), static_cast<size_t>(kPictureSize * kPictureSize * 4));
    }
  }
  EXPECT_EQ(names.size(), Pictures().size());
}

// Shapes must tell pictures apart without colour, and colours without shape.
TEST(Pictures, SilhouettesDifferPairwise) {
  const auto& pics = Pictures();
  for (size_t i = 0; i < pics.size(); ++i) {
    for (size_t j = i + 1; j < pics.size(); ++j) {
      double overlap = test::SilhouetteOverlap(pics[i].floor, pics[j].floor);
      EXPECT_LT(overlap, 0.8) << pics[i].name << " vs " << pics[j].name;
      EXPECT_GT(test::MeanDifference(pics[i].billboard, pics[j].billboard), 0.03)
          << pics[i].name << " vs " << pics[j].name;
    }
  }
}

TEST(Pictures, MeanColoursDifferPairwise) {
  const auto& pics = Pictures();
  for (size_t i = 0; i < pics.size(); ++i) {
    for (size_t j = i + 1; j < pics.size(); ++j) {
      float floor =
          test::ColourDistance(test::MeanColour(pics[i].floor), test::MeanColour(pics[j].floor));
      // The key colour is stored beside the images, so it is compared separately, and with a
      // stricter limit than the mean of the pixels.
      float key = test::ColourDistance(pics[i].color, pics[j].color);
      EXPECT_GT(floor, 0.08f) << pics[i].name << " vs " << pics[j].name;
      EXPECT_GT(key, 0.15f) << pics[i].name << " vs " << pics[j].name;
    }
  }
}

TEST(Pictures, FloorStyleIsAStickerOnClearGround) {
  for (const Picture& p : Pictures()) {
    const engine::Image& f = p.floor;
    EXPECT_EQ(test::AlphaAt(f, 0, 0), 0) << p.name;
    EXPECT_EQ(test::AlphaAt(f, f.width - 1, f.height - 1), 0) << p.name;
    // Coverage fills a good part of the tile, and its edge is smooth, not stair-stepped.
    size_t opaque = 0, partial = 0;
    for (size_t i = 3; i < f.rgba.size(); i += 4) {
      opaque += f.rgba[i] == 255;
      partial += f.rgba[i] > 0 && f.rgba[i] < 255;
    }
    // Four bytes make a pixel, and a quarter of the pixels must be opaque: a 256 x 256 picture
    // needs more than 16384.
    EXPECT_GT(opaque, f.rgba.size() / 4 / 4) << p.name;
    EXPECT_GT(partial, 200u) << p.name;
  }
}

TEST(Pictures, BillboardStyleIsAnOpaquePanel) {
  for (const Picture& p : Pictures()) {
    const engine::Image& b = p.billboard;
    // Samples two lines through the centre and leaves the corners out, since those are rounded.
    for (int at : {kPictureSize / 4, kPictureSize / 2, 3 * kPictureSize / 4}) {
      EXPECT_EQ(test::AlphaAt(b, at, kPictureSize / 2), 255) << p.name;
      EXPECT_EQ(test::AlphaAt(b, kPictureSize / 2, at), 255) << p.name;
    }
    EXPECT_LT(test::AlphaAt(b, 0, 0), 255) << p.name << ": rounded corners";
  }
}

// How far the floor picture's opaque pixels are from the same spots of a billboard's
// (smaller) picture.
double Mismatch(const engine::Image& floor, const engine::Image& billboard) {
  const double shrink = 0.64 * 1.24;  // billboard picture scale over floor picture scale
  double sum = 0;
  int n = 0;
  for (int y = 0; y < floor.height; y += 2) {
    for (int x = 0; x < floor.width; x += 2) {
      // Only opaque floor pixels count; clear ground and blended edges have no matching colour on
      // the billboard.
      if (test::AlphaAt(floor, x, y) < 255) continue;
      // Scales about the centre at 128 by 0.64 * 1.24 = 0.7936, so floor x 228 looks at billboard
      // x 207.
      int bx = static_cast<int>(128 + (x - 128) * shrink),
          by = static_cast<int>(128 + (y - 128) * shrink);
      Color a = floor.At(x, y), b = billboard.At(bx, by);
      sum += test::ColourDistance(a, b);
      ++n;
    }
  }
  // With no opaque pixel this returns 0 instead of dividing by zero.
  return sum / std::max(n, 1);
}

TEST(Pictures, BillboardAndFloorShowTheSamePicture) {
  const auto& pics = Pictures();
  for (size_t i = 0; i < pics.size(); ++i) {
    // The test is relative: a floor picture must be nearer to its own billboard than to any other,
    // so no absolute limit has to be tuned.
    double own = Mismatch(pics[i].floor, pics[i].billboard);
    for (size_t j = 0; j < pics.size(); ++j) {
      if (j != i) {
        EXPECT_LT(own, Mismatch(pics[i].floor, pics[j].billboard))
            << pics[i].name << " / " << pics[j].name;
      }
    }
  }
}

TEST(Countdown, ThreeDistinctNumbers) {
  const auto& numbers = SharedLibrary().countdown;
  ASSERT_EQ(numbers.size(), 3u);
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i].width, kPictureSize);
    EXPECT_EQ(test::AlphaAt(numbers[i], 0, 0), 0);
    for (size_t j = i + 1; j < numbers.size(); ++j) {
      EXPECT_LT(test::SilhouetteOverlap(numbers[i], numbers[j]), 0.85);
      EXPECT_GT(test::MeanDifference(numbers[i], numbers[j]), 0.03);
      EXPECT_GT(test::ColourDistance(test::MeanColour(numbers[i]), test::MeanColour(numbers[j])),
                0.1f);
    }
  }
}

}  // namespace
}  // namespace art
