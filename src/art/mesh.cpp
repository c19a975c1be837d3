/*
 * Generates the basic solids as vertex and index lists, most of them by giving Grid a function
 * that places one vertex for a column and row. Grid and Cap send their faces through Triangle,
 * which winds them by the vertex normals and drops those without area, so shapes may collapse a
 * row to a point. Cylinder and Cone add caps, and Rock cuts down a Sphere and passes it to
 * Faceted. Transformed and Faceted return new meshes, while Append and SetColor change the one
 * they are given. Sizes and counts out of range are corrected and logged before use.
 */
#include "art/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/noise.hpp"
#include "engine/core/log.hpp"

namespace art::mesh {
namespace {

using engine::kPi;
using engine::MeshData;
using engine::Vertex;

uint32_t Add(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back({p, n, uv, Color::white()});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds triangle (a, b, c) wound so that its face normal agrees with `outward`; drops
// triangles of no area (the poles of spheres, the tip of a cone).
void Triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
  Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  Vector3 n = FaceNormal(pa, pb, pc);
  if (n.sqrMagnitude() < 1e-14f) return;
  if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A (columns+1) x (rows+1) sheet of vertices from `at(i, j)`, stitched into quads.
void Grid(MeshData& m, int columns, int rows, const std::function<Vertex(int, int)>& at) {
  // Indices start from the vertices already there, so several grids and caps can share one mesh.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i)
      m.vertices.push_back(at(i, j));
  }
  // Rows are stored one after another, each columns + 1 long: with 3 columns, id(1, 2) is base +
  // 9.
  auto id = [&](int i, int j) { return base + static_cast<uint32_t>(j * (columns + 1) + i); };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      uint32_t q[4] = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
      // The sum of the corner normals stands for the outward side, so `at` must return normals
      // that point out of the solid. The direction in which columns and rows run then does not
      // matter.
      Vector3 hint{};
      for (uint32_t v : q)
        hint += m.vertices[v].normal;
      Triangle(m, q[0], q[1], q[2], hint);
      Triangle(m, q[0], q[2], q[3], hint);
    }
  }
}

// Flat disc at height y facing `up` (+1) or down (-1).
void Cap(MeshData& m, int segments, float y, float radius, float facing) {
  // The disc gets vertices of its own instead of sharing the side's rim, because a shared vertex
  // could hold only one normal and the edge would look rounded.
  Vector3 n{0, facing, 0};
  uint32_t centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Add(m, {radius * std::sin(a), y, radius * std::cos(a)}, n,
        {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
  }
  for (int i = 0; i < segments; ++i) {
    Triangle(m, centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1), n);
  }
}

// Counts and sizes outside what a generator can build are brought into range, with a line
// in the log so the caller hears about it.
int AtLeast(int value, int least, const char* what) {
  if (value >= least) return value;
  engine::Log("art: ", what, " of ", value, " is too few, using ", least);
  return least;
}

float Within(float value, float lo, float hi, const char* what) {
  if (value >= lo && value <= hi) return value;
  // NaN fails both comparisons above and std::clamp would pass it through, so it is replaced by
  // the lower bound.
  float fixed = std::isnan(value) ? lo : std::clamp(value, lo, hi);
  engine::Log("art: ", what, " of ", value, " is out of range, using ", fixed);
  return fixed;
}

}  // namespace

MeshData Box() {
  // With no radius each face has two samples per axis: 6 faces of 4 vertices, 24 in all, and 12
  // triangles.
  return RoundedBox({1, 1, 1}, 0, 0);
}

MeshData RoundedBox(Vector3 size, float radius, int segments) {
  size = {Within(size.x, 1e-4f, 1e4f, "rounded box width"),
          Within(size.y, 1e-4f, 1e4f, "rounded box height"),
          Within(size.z, 1e-4f, 1e4f, "rounded box depth")};
  Vector3 half = size * 0.5f;
  // The radius can be at most half the shortest side; beyond that the inner box would have a
  // negative size.
  float r = Within(radius, 0.0f, std::min({half.x, half.y, half.z}), "rounded box radius");
  segments = r <= 0 ? 0 : AtLeast(segments, 1, "rounded box segments");
  Vector3 inner = half - Vector3{r, r, r};
  // Samples along one axis of a face: tangent-spaced through each rounded edge so the
  // bend is split into equal angles.
  auto samples = [&](float e) {
    std::vector<float> s;
    for (int k = 0; k <= segments; ++k) {
      // For e = 0.4, r = 0.1 and 2 segments, t is 1, 0.414 and 0, giving -0.5, -0.441 and -0.4;
      // the loop below mirrors them to 0.4, 0.441 and 0.5.
      float t = segments == 0 ? 0 : std::tan(kPi / 4 * static_cast<float>(segments - k) / segments);
      s.push_back(-e - r * t);
    }
    if (segments == 0) s[0] = -e;
    size_t n = s.size();
    for (size_t k = n; k-- > 0;)
      s.push_back(-s[k]);
    return s;
  };
  MeshData m;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      // The two axes that span the face, in cyclic order: for axis 1 they are 2 and 0.
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      auto comp = [](const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
      std::vector<float> us = samples(comp(inner, ua)), vs = samples(comp(inner, va));
      Vector3 faceNormal{};
      (axis == 0   ? faceNormal.x
       : axis == 1 ? faceNormal.y
                   : faceNormal.z) = static_cast<float>(sign);
      Grid(m, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, [&](int i, int j) {
        float q[3];
        q[axis] = sign * (comp(inner, axis) + r);
        q[ua] = us[static_cast<size_t>(i)];
        q[va] = vs[static_cast<size_t>(j)];
        Vector3 point{q[0], q[1], q[2]};
        // The nearest point of the inner box. The direction from it to the sample is the normal,
        // and going r along it lands on the rounded surface. On the flat part of a face only the
        // face's own axis differs, so the point stays where it was.
        Vector3 c{std::clamp(point.x, -inner.x, inner.x), std::clamp(point.y, -inner.y, inner.y),
                  std::clamp(point.z, -inner.z, inner.z)};
        Vector3 d = point - c;
        // Without a radius the sample lies on the inner box itself and has no direction, so the
        // face's normal is used.
        Vector3 n = d.sqrMagnitude() > 1e-12f ? d.normalized() : faceNormal;
        Vector3 p = r > 0 ? c + n * r : point;
        float hu = comp(half, ua), hv = comp(half, va);
        // Taken from the flat sample, not the rounded point, so each face's texture spans 0 to 1
        // including its share of the rounded edges.
        Vector2 uv{0.5f + q[ua] / (2 * hu), 0.5f - q[va] / (2 * hv)};
        return Vertex{p, n, uv, Color::white()};
      });
    }
  }
  return m;
}

MeshData Sphere(int segments, int rings) {
  segments = AtLeast(segments, 3, "sphere segments");
  rings = AtLeast(rings, 2, "sphere rings");
  MeshData m;
  Grid(m, segments, rings, [&](int i, int j) {
    // The last column repeats the first one's position with u = 1, so the texture does not run
    // backwards across the seam.
    float theta = 2 * kPi * static_cast<float>(i) / segments;
    float phi = -kPi / 2 + kPi * static_cast<float>(j) / rings;
    Vector3 n{std::cos(phi) * std::sin(theta), std::sin(phi), std::cos(phi) * std::cos(theta)};
    // Set exactly because cos(±pi/2) is not quite zero in floats. The pole's vertices then
    // coincide, and Triangle drops the faces that have no area.
    if (j == 0 || j == rings) n = {0, j == 0 ? -1.0f : 1.0f, 0};
    return Vertex{n * 0.5f,
                  n,
                  {static_cast<float>(i) / segments, 1 - static_cast<float>(j) / rings},
                  Color::white()};
  });
  return m;
}

MeshData Capsule(float radius, int segments, int rings) {
  float r = Within(radius, 0.01f, 0.5f, "capsule radius");
  segments = AtLeast(segments, 3, "capsule segments");
  rings = AtLeast(rings, 1, "capsule rings");
  struct Row {
    float phi, centre;
  };
  std::vector<Row> rows;
  // Two half spheres, each with its own equator row; the strip between those rows is the straight
  // side. For r = 0.2 their centres are at -0.3 and 0.3, so the total height stays 1. At r = 0.5
  // both centres are 0 and the strip vanishes.
  for (int j = 0; j <= rings; ++j)
    rows.push_back({-kPi / 2 + kPi / 2 * j / rings, -(0.5f - r)});
  for (int j = 0; j <= rings; ++j)
    rows.push_back({kPi / 2 * j / rings, 0.5f - r});
  MeshData m;
  Grid(m, segments, static_cast<int>(rows.size()) - 1, [&](int i, int j) {
    const Row& row = rows[static_cast<size_t>(j)];
    float theta = 2 * kPi * static_cast<float>(i) / segments;
    Vector3 n{std::cos(row.phi) * std::sin(theta), std::sin(row.phi),
              std::cos(row.phi) * std::cos(theta)};
    Vector3 p = n * r + Vector3{0, row.centre, 0};
    return Vertex{p, n, {static_cast<float>(i) / segments, 0.5f - p.y}, Color::white()};
  });
  return m;
}

MeshData Cylinder(int segments) {
  segments = AtLeast(segments, 3, "cylinder segments");
  MeshData m;
  Grid(m, segments, 1, [&](int i, int j) {
    float a = 2 * kPi * static_cast<float>(i) / segments;
    Vector3 n{std::sin(a), 0, std::cos(a)};
    return Vertex{n * 0.5f + Vector3{0, j == 0 ? -0.5f : 0.5f, 0},
                  n,
                  {static_cast<float>(i) / segments, j == 0 ? 1.0f : 0.0f},
                  Color::white()};
  });
  Cap(m, segments, 0.5f, 0.5f, 1);
  Cap(m, segments, -0.5f, 0.5f, -1);
  return m;
}

MeshData Cone(int segments) {
  segments = AtLeast(segments, 3, "cone segments");
  MeshData m;
  Grid(m, segments, 1, [&](int i, int j) {
    // Each tip vertex is turned by half a segment, so its normal points out through the middle of
    // its face. The tip needs one vertex per column because the normals differ there.
    float a = 2 * kPi * (static_cast<float>(i) + (j == 1 ? 0.5f : 0.0f)) / segments;
    // The side climbs 1 while moving in by 0.5, so the direction at right angles to it is 1
    // outward and 0.5 up.
    Vector3 n = Vector3{std::sin(a), 0.5f, std::cos(a)}.normalized();
    Vector3 p =
        j == 0 ? Vector3{0.5f * std::sin(a), -0.5f, 0.5f * std::cos(a)} : Vector3{0, 0.5f, 0};
    return Vertex{p, n, {static_cast<float>(i) / segments, j == 0 ? 1.0f : 0.0f}, Color::white()};
  });
  Cap(m, segments, -0.5f, 0.5f, -1);
  return m;
}

MeshData Torus(float tube, int segments, int sides) {
  // The tube's centre line moves in by the tube's radius, so the outer radius is always 0.5; at a
  // tube of 0.25 the hole has closed to a point.
  float r = Within(tube, 0.01f, 0.25f, "torus tube"), major = 0.5f - r;
  segments = AtLeast(segments, 3, "torus segments");
  sides = AtLeast(sides, 3, "torus sides");
  MeshData m;
  Grid(m, segments, sides, [&](int i, int j) {
    float theta = 2 * kPi * static_cast<float>(i) / segments;
    float phi = 2 * kPi * static_cast<float>(j) / sides;
    Vector3 n{std::cos(phi) * std::sin(theta), std::sin(phi), std::cos(phi) * std::cos(theta)};
    Vector3 centre{major * std::sin(theta), 0, major * std::cos(theta)};
    return Vertex{centre + n * r,
                  n,
                  {static_cast<float>(i) / segments, static_cast<float>(j) / sides},
                  Color::white()};
  });
  return m;
}

MeshData Plane(int divisions) {
  int n = AtLeast(divisions, 1, "plane divisions");
  MeshData m;
  Grid(m, n, n, [&](int i, int j) {
    float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
    return Vertex{{u - 0.5f, 0, 0.5f - v}, {0, 1, 0}, {u, v}, Color::white()};
  });
  return m;
}

MeshData Rock(uint32_t seed, int detail) {
  detail = AtLeast(detail, 6, "rock detail");
  MeshData m = Sphere(detail, std::max(detail / 2, 3));
  Rng rng(seed);
  // A few random flat cuts make a chipped stone.
  struct Cut {
    Vector3 n;
    float depth;
  };
  std::vector<Cut> cuts;
  for (int k = 0; k < 7; ++k) {
    // Values in braces are drawn from left to right, so a seed always gives the same stone. Adding
    // or moving a draw changes every rock.
    Vector3 n{rng.Range(-1, 1), rng.Range(-0.6f, 1), rng.Range(-1, 1)};
    cuts.push_back({n.normalized(), rng.Range(0.3f, 0.42f)});
  }
  cuts.push_back({{0, -1, 0}, 0.3f});  // flat underside to sit on the ground
  for (Vertex& v : m.vertices) {
    Vector3 dir = v.position.normalized();
    float radius = 0.5f;
    for (const Cut& c : cuts) {
      float along = Vector3::Dot(dir, c.n);
      // A ray at this angle meets the cut plane at depth / along; planes it runs beside or away
      // from cannot shorten it. Against the underside, straight down gives 0.3, while 45 degrees
      // down gives 0.42.
      if (along > 1e-3f) radius = std::min(radius, c.depth / along);
    }
    v.position = dir * radius;
  }
  // Moving vertices along their own rays keeps every triangle facing out.
  return Faceted(m);
}

MeshData Transformed(const MeshData& in, Vector3 position, Quaternion rotation, Vector3 scale) {
  // A zero scale would leave normals undefined; flatten to a sliver instead.
  auto nonZero = [](float s) { return std::abs(s) < 1e-6f ? (s < 0 ? -1e-6f : 1e-6f) : s; };
  if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f || std::abs(scale.z) < 1e-6f) {
    engine::Log("art: mesh scale (", scale.x, ", ", scale.y, ", ", scale.z,
                ") has a zero axis, flattening instead");
    scale = {nonZero(scale.x), nonZero(scale.y), nonZero(scale.z)};
  }
  MeshData out = in;
  // Normals take the inverse scale to stay at right angles to a stretched surface: with scale (2,
  // 1, 1), the normal direction (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
  Vector3 inv{1 / scale.x, 1 / scale.y, 1 / scale.z};
  for (Vertex& v : out.vertices) {
    v.position = rotation * Vector3::Scale(v.position, scale) + position;
    v.normal = (rotation * Vector3::Scale(v.normal, inv)).normalized();
  }
  // One or three negative axes mirror the mesh and turn its triangles inside out; swapping two
  // corners restores the winding. Two negative axes amount to a rotation and need no swap.
  if (scale.x * scale.y * scale.z < 0) {
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3)
      std::swap(out.indices[t + 1], out.indices[t + 2]);
  }
  return out;
}

// Gives each triangle three vertices of its own, since neighbours with different flat normals
// cannot share them. Texture coordinates and colours are kept; triangles without area and vertices
// no triangle uses are left out.
MeshData Faceted(const MeshData& in) {
  MeshData out;
  for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
    Vertex a = in.vertices[in.indices[t]], b = in.vertices[in.indices[t + 1]],
           c = in.vertices[in.indices[t + 2]];
    Vector3 n = FaceNormal(a.position, b.position, c.position);
    if (n.sqrMagnitude() < 1e-14f) continue;
    n = n.normalized();
    a.normal = b.normal = c.normal = n;
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), {a, b, c});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
  }
  return out;
}

void Append(MeshData& into, const MeshData& from) {
  // Must be read before the insert, as it is where the copied vertices will start. `from` must be
  // another mesh, because a vector cannot insert its own range into itself.
  uint32_t base = static_cast<uint32_t>(into.vertices.size());
  into.vertices.insert(into.vertices.end(), from.vertices.begin(), from.vertices.end());
  for (uint32_t i : from.indices)
    into.indices.push_back(base + i);
}

// Replaces the colour of every vertex, so colour a piece before appending it to a larger mesh.
void SetColor(MeshData& m, Color color) {
  for (Vertex& v : m.vertices)
    v.color = color;
}

}  // namespace art::mesh
