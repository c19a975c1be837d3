// The floor layout every scene shares: tiles centred on the origin, one pitch apart,
// with a gap between neighbours and their tops at y = 0.
#include <gtest/gtest.h>

#include "scenes/arena_tiles.hpp"

namespace {

using engine::Vector3;
using scenes::arena::kTilePitch;
using scenes::arena::kTileSize;
using scenes::arena::TileCentre;

TEST(ArenaTiles, FloorsAreCentredRowByRowWithAGapBetweenTiles) {
  for (int n : {3, 4}) {
    SCOPED_TRACE(n);
    Vector3 sum;
    for (int i = 0; i < n * n; ++i) {
      Vector3 c = TileCentre(n, i);
      EXPECT_EQ(c.y, 0) << "tops at the floor's height";
      sum += c;
      if (i % n != n - 1) {
        EXPECT_NEAR(TileCentre(n, i + 1).x - c.x, kTilePitch, 1e-5f) << "next in the row";
      }
      if (i + n < n * n) {
        EXPECT_NEAR(TileCentre(n, i + n).z - c.z, kTilePitch, 1e-5f) << "next row behind";
      }
    }
    EXPECT_NEAR(sum.magnitude(), 0, 1e-4f);
  }
  EXPECT_GT(kTilePitch, kTileSize) << "neighbouring tiles do not touch";
}

}  // namespace
