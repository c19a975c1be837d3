/*
 * Checks the mesh generators, transforms and part builder by geometric properties instead of
 * stored vertex lists. One table runs ordinary shapes through shared checks of indices, normals,
 * volume and size; a second feeds impossible arguments and expects a log line plus a closed mesh;
 * a third compares parts cut to a tolerance with exact distance formulas. Signed volume is the
 * common test of winding, and one test confirms the same winding through the rasterizer by
 * counting covered pixels. A change of winding convention therefore has to reach the generators,
 * the volume formula and the rasterizer together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "art/mesh.hpp"
#include "art/parts.hpp"
#include "art/raster.hpp"
#include "art/test_support.hpp"

namespace art {
namespace {

using engine::kPi;
using engine::MeshData;
using engine::Vertex;

// Volume enclosed by a closed mesh; positive when its triangles face outwards under
// this world's winding (outward normal = Cross(c - a, b - a)).
double SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
            c = m.vertices[m.indices[t + 2]].position;
    // Adds the signed tetrahedron between the origin and the triangle. With a = (1,0,0), b =
    // (0,0,1), c = (0,1,0), Cross(c, b) is (1,0,0) and the term is 1/6. Parts outside the solid
    // cancel, so the origin may lie anywhere, but only for a closed mesh.
    v += Vector3::Dot(a, Vector3::Cross(c, b)) / 6.0;
  }
  return v;
}

// Inner box, slabs on its faces, quarter cylinders on its edges, spheres at its corners.
double RoundedBoxVolume(double a, double b, double c, double r) {
  // Sides of the inner box, which must not be negative. For 1 x 0.6 x 0.8 with radius 0.2 they are
  // 0.6, 0.2 and 0.4, and the four terms below give 0.048 + 0.176 + 0.151 + 0.034, about 0.408.
  double x = a - 2 * r, y = b - 2 * r, z = c - 2 * r;
  return x * y * z + 2 * r * (x * y + y * z + x * z) + kPi * r * r * (x + y + z) +
         4.0 / 3 * kPi * r * r * r;
}

// One row of the shape table. The name becomes part of the test's name, so it must be unique and
// use only letters, digits and underscores; make is a function so that each test builds its own
// mesh.
struct Generated {
  std::string name;
  std::function<MeshData()> make;
  double volume;     // expected enclosed volume, 0 for open meshes
  Vector3 extent;    // expected bounding size; zero: anything within the unit cube
  double tolerance;  // relative, for the volume (faceting loses a little)
};

class MeshGenerators : public ::testing::TestWithParam<Generated> {};

TEST_P(MeshGenerators, IndicesAreValidAndTrianglesNotDegenerate) {
  MeshData m = GetParam().make();
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (uint32_t i : m.indices)
    ASSERT_LT(i, m.vertices.size());
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vector3 n = FaceNormal(m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
                           m.vertices[m.indices[t + 2]].position);
    // The squared length is compared, so the limit corresponds to a normal of length 1e-7.
    EXPECT_GT(n.sqrMagnitude(), 1e-14f) << "triangle " << t / 3;
  }
}

TEST_P(MeshGenerators, NormalsAreUnitAndAgreeWithWinding) {
  MeshData m = GetParam().make();
  for (const Vertex& v : m.vertices)
    ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f);
  int disagreeing = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                 &c = m.vertices[m.indices[t + 2]];
    Vector3 face = FaceNormal(a.position, b.position, c.position).normalized();
    // Smooth normals differ from the flat facet's, so their average is compared loosely: a cosine
    // of 0.2 allows about 78 degrees. A reversed triangle gives a negative value and is counted.
    if (Vector3::Dot(face, (a.normal + b.normal + c.normal).normalized()) <= 0.2f) ++disagreeing;
  }
  EXPECT_EQ(disagreeing, 0);
}

TEST_P(MeshGenerators, ClosedShapesFaceOutwardsWithTheRightVolume) {
  const Generated& g = GetParam();
  // Zero volume marks an open or irregular shape, for which no expected value is given; the check
  // also keeps the relative tolerance below from becoming zero.
  if (g.volume == 0) GTEST_SKIP() << "open mesh";
  double v = SignedVolume(g.make());
  EXPECT_GT(v, 0) << "inside out";
  EXPECT_NEAR(v, g.volume, g.volume * g.tolerance);
}

TEST_P(MeshGenerators, UnitSizeAndCentred) {
  const Generated& g = GetParam();
  MeshData m = g.make();
  Vector3 lo = m.vertices[0].position, hi = lo;
  for (const Vertex& v : m.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    EXPECT_GE(v.uv.x, -1e-4f);
    EXPECT_LE(v.uv.x, 1 + 1e-4f);
    EXPECT_GE(v.uv.y, -1e-4f);
    EXPECT_LE(v.uv.y, 1 + 1e-4f);
  }
  Vector3 size = hi - lo, centre = (hi + lo) * 0.5f;
  // A zero extent marks a shape without an exact size: only its longest side is limited, and its
  // centre is not checked.
  if (g.extent == Vector3{}) {
    EXPECT_LE(std::max({size.x, size.y, size.z}), 1.01f);
    return;
  }
  EXPECT_NEAR(size.x, g.extent.x, 0.02f);
  EXPECT_NEAR(size.y, g.extent.y, 0.02f);
  EXPECT_NEAR(size.z, g.extent.z, 0.02f);
  EXPECT_LT(centre.magnitude(), 1e-3f);
}

// Expected volumes are those of the ideal solids. The sphere has radius 0.5, giving pi / 6. The
// capsule of radius 0.25 is a cylinder of length 1 - 2 * 0.25 = 0.5 plus one whole sphere. The
// torus has tube radius 0.15, so its ring radius is 0.5 - 0.15 = 0.35 and its volume 2 * pi^2 *
// 0.35 * 0.15^2.
INSTANTIATE_TEST_SUITE_P(
    All, MeshGenerators,
    ::testing::Values(
        Generated{"Box", [] { return mesh::Box(); }, 1.0, {1, 1, 1}, 1e-4},
        Generated{"RoundedBox",
                  [] {
                    return mesh::RoundedBox({1, 0.6f, 0.8f}, 0.2f, 4);
                  },
                  RoundedBoxVolume(1, 0.6, 0.8, 0.2),
                  {1, 0.6f, 0.8f},
                  0.02},
        Generated{"Sphere", [] { return mesh::Sphere(32, 16); }, kPi / 6, {1, 1, 1}, 0.03},
        Generated{"Capsule",
                  [] { return mesh::Capsule(0.25f, 24, 6); },
                  kPi * 0.0625 * 0.5 + 4.0 / 3 * kPi * 0.015625,
                  {0.5f, 1, 0.5f},
                  0.03},
        Generated{"Cylinder", [] { return mesh::Cylinder(32); }, kPi / 4, {1, 1, 1}, 0.02},
        Generated{"Cone", [] { return mesh::Cone(32); }, kPi / 12, {1, 1, 1}, 0.02},
        Generated{"Torus",
                  [] { return mesh::Torus(0.15f, 40, 16); },
                  2 * kPi* kPi * 0.35 * 0.0225,
                  {1, 0.3f, 1},
                  0.03},
        Generated{"Rock", [] { return mesh::Rock(7); }, 0, {}, 0},
        Generated{"Plane", [] { return mesh::Plane(4); }, 0, {1, 0, 1}, 0}),
    [](const ::testing::TestParamInfo<Generated>& info) { return info.param.name; });

struct BadCall {
  std::string name;
  std::function<MeshData()> make;
  std::string logged;
};

class MeshBadInput : public ::testing::TestWithParam<BadCall> {};

// Impossible counts and sizes still give a usable closed mesh, and say so in the log.
TEST_P(MeshBadInput, LogsAndBuildsSomethingValid) {
  test::LogCapture log;
  MeshData m = GetParam().make();
  // The log may be empty when this fails, so the message checks before reading the first line.
  EXPECT_TRUE(log.Contains(GetParam().logged))
      << (log.lines.empty() ? "no log line" : log.lines[0]);
  ASSERT_FALSE(m.indices.empty());
  for (uint32_t i : m.indices)
    ASSERT_LT(i, m.vertices.size());
  for (const Vertex& v : m.vertices) {
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.normal.x)) << GetParam().name;
  }
  EXPECT_GT(SignedVolume(m), 0) << GetParam().name;
}

// Each last string is a fragment that must appear in the log. NaN has its own row because every
// ordered comparison with it is false, so a plain range check can let it through.
INSTANTIATE_TEST_SUITE_P(
    All, MeshBadInput,
    ::testing::Values(
        BadCall{"SphereWithoutSegments", [] { return mesh::Sphere(0, -2); }, "sphere segments"},
        BadCall{"CapsuleTooWide", [] { return mesh::Capsule(0.9f); }, "capsule radius"},
        BadCall{"CapsuleNaN", [] { return mesh::Capsule(std::nanf("")); }, "capsule radius"},
        BadCall{"CylinderOfTwoSides", [] { return mesh::Cylinder(2); }, "cylinder segments"},
        BadCall{"RoundedBoxOverRounded",
                [] {
                  return mesh::RoundedBox({1, 1, 1}, 3);
                },
                "rounded box radius"},
        BadCall{"RoundedBoxNegative",
                [] {
                  return mesh::RoundedBox({-1, 1, 1}, 0.1f);
                },
                "rounded box width"},
        BadCall{"TorusFatTube", [] { return mesh::Torus(0.6f); }, "torus tube"},
        BadCall{"ZeroScale",
                [] {
                  // A zero y scale applied as given would flatten the box to no volume, so this
                  // row passes the volume check only if that axis is replaced.
                  return mesh::Transformed(mesh::Box(), {}, {}, {1, 0, 1});
                },
                "zero axis"}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return info.param.name; });

TEST(MeshParts, NonPositiveSizeBuildsNothingAndLogs) {
  test::LogCapture log;
  // Unlike the generators above, which fall back to a usable shape, a part with a zero side gives
  // an empty mesh.
  EXPECT_TRUE(
      BuildPart({Primitive::Sphere, {}, {0, 1, 1}, {}, Color::white(), 0, 0}).vertices.empty());
  EXPECT_TRUE(log.Contains("not positive"));
}

TEST(MeshPlane, FacesUp) {
  MeshData m = mesh::Plane(3);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vector3 n = FaceNormal(m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
                           m.vertices[m.indices[t + 2]].position);
    EXPECT_GT(n.normalized().y, 0.99f);
  }
}

TEST(MeshRock, ClosedAndOutwardForEverySeed) {
  for (uint32_t seed : {1u, 2u, 3u, 50u}) {
    MeshData m = mesh::Rock(seed);
    EXPECT_GT(SignedVolume(m), 0.1) << seed;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      // Takes the origin as the inside of the rock: a normal that points outwards has a positive
      // dot product with the position of its triangle.
      const Vertex& a = m.vertices[m.indices[t]];
      Vector3 centroid = (a.position + m.vertices[m.indices[t + 1]].position +
                          m.vertices[m.indices[t + 2]].position) /
                         3;
      ASSERT_GT(Vector3::Dot(a.normal, centroid), 0) << "seed " << seed;
    }
  }
}

TEST(MeshTransform, MirroringKeepsTrianglesFacingOut) {
  MeshData m =
      mesh::Transformed(mesh::Sphere(), {1, 2, 3}, Quaternion::Euler(10, 20, 30), {-2, 1, 1});
  // Undoes the move so the volume is taken around the origin. Rotation keeps volume and the scale
  // multiplies it by |-2 * 1 * 1| = 2, hence twice pi / 6. Without a swap of triangle order the
  // mirrored mesh would come out negative.
  MeshData centred = mesh::Transformed(m, {-1, -2, -3}, {}, {1, 1, 1});
  EXPECT_NEAR(SignedVolume(centred), 2 * kPi / 6, 0.05);
  for (const Vertex& v : m.vertices) {
    Vector3 out = v.position - Vector3{1, 2, 3};
    EXPECT_GT(Vector3::Dot(v.normal, out), 0);
  }
}

TEST(MeshTransform, NonUniformScaleKeepsNormalsPerpendicular) {
  MeshData m = mesh::Transformed(mesh::Sphere(), {}, {}, {3, 1, 1});
  // On an ellipsoid the normal is along (x / a^2, y / b^2, z / c^2).
  for (const Vertex& v : m.vertices) {
    // Half axes are 1.5, 0.5 and 0.5, squared 2.25, 0.25 and 0.25. The sphere point (0.3, 0.4, 0)
    // moves to (0.9, 0.4, 0), whose normal runs along (0.4, 1.6, 0); the normal's x shrinks where
    // the position's x grows.
    Vector3 expected =
        Vector3{v.position.x / 2.25f, v.position.y / 0.25f, v.position.z / 0.25f}.normalized();
    EXPECT_GT(Vector3::Dot(v.normal, expected), 0.999f);
  }
}

TEST(MeshParts, BuildPartSizesAndColoursTheShape) {
  Part p{Primitive::Capsule, {0, 1, 0}, {0.2f, 1, 0.4f}, {}, Color{1, 0, 0, 1}, 0, 0};
  MeshData m = BuildPart(p);
  float lo = 10, hi = -10, zlo = 10, zhi = -10;
  for (const Vertex& v : m.vertices) {
    lo = std::min(lo, v.position.y), hi = std::max(hi, v.position.y);
    zlo = std::min(zlo, v.position.z), zhi = std::max(zhi, v.position.z);
    EXPECT_EQ(v.color, p.color);
  }
  EXPECT_NEAR(lo, 0.5f, 1e-3f);
  EXPECT_NEAR(hi, 1.5f, 1e-3f);
  EXPECT_NEAR(zhi - zlo, 0.4f, 1e-3f);
  // Moved back from y = 1 to the origin before its winding is checked.
  EXPECT_GT(SignedVolume(mesh::Transformed(m, {0, -1, 0}, {}, {1, 1, 1})), 0);
}

TEST(MeshParts, MergeSplitsGlowingFromLit) {
  std::vector<Part> parts = {{Primitive::Box, {}, {1, 1, 1}, {}, Color::white(), 0, 0},
                             {Primitive::Sphere, {}, {1, 1, 1}, {}, Color::white(), 1, 0}};
  // The parts differ in shape and in the sixth value, 0 for lit and 1 for glowing, so vertex
  // counts show which one was kept. Merging cuts by kPropFacetTolerance, so the part built for
  // comparison must use it too.
  EXPECT_EQ(MergeParts(parts, false).vertices.size(),
            BuildPart(parts[0], kPropFacetTolerance).vertices.size());
  EXPECT_EQ(MergeParts(parts, true).vertices.size(),
            BuildPart(parts[1], kPropFacetTolerance).vertices.size());
}

int Covered(const MeshData& m, Vector3 eye) {
  // Looks from eye towards the origin. The background resolves to alpha 0, so a pixel above 0.5
  // was drawn by the mesh; the result lies between 0 and 4096.
  Rasterizer r(64, 64, {eye, {0, 0, 0}, 40});
  r.Draw(m, {}, 0);
  Canvas c = r.Resolve(Color::black(), 0);
  int n = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x)
      n += c.At(x, y).a > 0.5f;
  }
  return n;
}

// The rasterizer culls by screen winding the way a GPU does with counter-clockwise front
// faces: each face of a box is drawn when seen from outside and culled from inside.
TEST(MeshWinding, FrontFacesAreCounterClockwiseOnScreen) {
  MeshData box = mesh::Box();
  const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3 axis : axes) {
    // Copies one side of the box into its own mesh with unshared vertices. In the whole box
    // another side would cover the view from behind and hide whether this one was culled.
    MeshData face;
    for (size_t t = 0; t < box.indices.size(); t += 3) {
      const Vertex& v = box.vertices[box.indices[t]];
      if (Vector3::Dot(v.normal, axis) < 0.99f) continue;
      uint32_t base = static_cast<uint32_t>(face.vertices.size());
      for (int k = 0; k < 3; ++k)
        face.vertices.push_back(box.vertices[box.indices[t + k]]);
      face.indices.insert(face.indices.end(), {base, base + 1, base + 2});
    }
    ASSERT_EQ(face.TriangleCount(), 2u);
    Vector3 side{axis.y * 0.01f, axis.z * 0.01f, axis.x * 0.01f};  // keep the view off the up axis
    EXPECT_GT(Covered(face, axis * 4 + side), 200) << axis.x << "," << axis.y << "," << axis.z;
    EXPECT_EQ(Covered(face, axis * -4 + side), 0) << axis.x << "," << axis.y << "," << axis.z;
  }
}

struct SizedPart {
  std::string name;
  Part part;
  std::function<float(Vector3)> distance;  // signed distance to the true surface
};

class MeshSizedParts : public ::testing::TestWithParam<SizedPart> {};

constexpr float kTolerance = 0.004f;

// Cut by size, a part's vertices sit on its true surface and its facets stay within a
// small multiple of the tolerance of it, using no more triangles than the fixed cut.
TEST_P(MeshSizedParts, FacetsStayNearTheTrueSurface) {
  const SizedPart& s = GetParam();
  MeshData sized = BuildPart(s.part, kTolerance);
  ASSERT_FALSE(sized.indices.empty());
  EXPECT_LE(sized.TriangleCount(), BuildPart(s.part).TriangleCount());
  for (const Vertex& v : sized.vertices)
    ASSERT_NEAR(s.distance(v.position), 0, 1e-4f);
  float worst = 0;
  for (size_t t = 0; t + 2 < sized.indices.size(); t += 3) {
    // Corners lie on the surface even when the cut is coarse, so the middle of the facet is
    // measured to see how far the flat triangle strays. Here that may be up to 2 * 0.004 = 0.008.
    Vector3 centroid =
        (sized.vertices[sized.indices[t]].position + sized.vertices[sized.indices[t + 1]].position +
         sized.vertices[sized.indices[t + 2]].position) /
        3;
    worst = std::max(worst, std::abs(s.distance(centroid)));
  }
  EXPECT_LE(worst, 2 * kTolerance);
  EXPECT_GT(SignedVolume(sized), 0);
}

float SphereDistance(Vector3 p, Vector3 centre, float radius) {
  return (p - centre).magnitude() - radius;
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshSizedParts,
    ::testing::Values(
        SizedPart{"HeadSizedSphere",
                  {Primitive::Sphere, {0, 1, 0}, {0.5f, 0.5f, 0.5f}, {}, Color::white(), 0, 0},
                  [](Vector3 p) {
                    return SphereDistance(p, {0, 1, 0}, 0.25f);
                  }},
        SizedPart{"EyeSizedSphere",
                  {Primitive::Sphere, {}, {0.1f, 0.1f, 0.1f}, {}, Color::white(), 0, 0},
                  [](Vector3 p) { return SphereDistance(p, {}, 0.05f); }},
        SizedPart{"LimbCapsule",
                  {Primitive::Capsule, {}, {0.2f, 0.4f, 0.2f}, {}, Color::white(), 0, 0},
                  [](Vector3 p) {
                    // Nearest point on the capsule's core segment. Height 0.4 and radius 0.1 leave
                    // 0.2 - 0.1 = 0.1 on each side of the centre; above and below that the clamp
                    // yields the round caps.
                    Vector3 axis{0, std::clamp(p.y, -0.1f, 0.1f), 0};
                    return (p - axis).magnitude() - 0.1f;
                  }},
        SizedPart{"Headband",
                  {Primitive::Torus, {}, {0.6f, 0.6f, 0.6f}, {}, Color::white(), 0, 0.1f},
                  [](Vector3 p) {
                    // The last value of the part is the tube's share of the size: 0.1 * 0.6 =
                    // 0.06, leaving a ring radius of 0.3 - 0.06 = 0.24.
                    float ring = std::sqrt(p.x * p.x + p.z * p.z) - 0.24f;
                    return std::sqrt(ring * ring + p.y * p.y) - 0.06f;
                  }},
        SizedPart{"RoundedHead",
                  {Primitive::RoundedBox, {}, {0.66f, 0.58f, 0.56f}, {}, Color::white(), 0, 0.23f},
                  [](Vector3 p) {
                    // Here the last value is the corner radius itself. Half sizes less 0.23 give
                    // an inner box of 0.1, 0.06 and 0.05, and the surface is the set of points
                    // 0.23 away from it: (0.33, 0, 0) gives d.x = 0.23 and distance 0.
                    Vector3 inner{0.33f - 0.23f, 0.29f - 0.23f, 0.28f - 0.23f};
                    Vector3 d{std::max(std::abs(p.x) - inner.x, 0.0f),
                              std::max(std::abs(p.y) - inner.y, 0.0f),
                              std::max(std::abs(p.z) - inner.z, 0.0f)};
                    return d.magnitude() - 0.23f;
                  }}),
    [](const ::testing::TestParamInfo<SizedPart>& info) { return info.param.name; });

}  // namespace
}  // namespace art
