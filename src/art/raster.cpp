/*
 * Turns triangle meshes into a shaded, outlined picture on the CPU. The constructor fixes the
 * camera axes and the light and clears three buffers with one entry per pixel; Draw projects
 * triangles into them, and Resolve reads them to build the canvas. Draw can run several times
 * before Resolve, since the depth buffer keeps the nearest surface. The three buffers are written
 * together, so depth, lit colour and unlit colour at a pixel describe the same surface.
 */
#include "art/raster.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {
namespace {

constexpr float kNear = 0.05f;
// Infinity marks a pixel nothing has covered: any finite depth passes the test against it, and
// Resolve finds the background by comparing with it.
constexpr float kEmpty = std::numeric_limits<float>::infinity();

float SmoothStep(float e0, float e1, float x) {
  float t = engine::mathf::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

}  // namespace

Rasterizer::Rasterizer(int width, int height, const Camera& camera)
    : width_(width), height_(height), eye_(camera.eye) {
  forward_ = (camera.target - camera.eye).normalized();
  // The camera must not look straight up or down: the world up would then be parallel to forward_
  // and the cross product would have no direction.
  right_ = Vector3::Cross(Vector3::up(), forward_).normalized();
  up_ = Vector3::Cross(forward_, right_);
  // Pixels per unit of sideways offset at depth 1. A height of 256 with a 30 degree field gives
  // 128 / tan(15 degrees), about 478.
  focal_ =
      0.5f * static_cast<float>(height) / std::tan(camera.fovDegrees * engine::kDeg2Rad * 0.5f);
  // Key light from the upper left, in front of the subject.
  light_ = (right_ * -0.55f + up_ * 0.75f - forward_ * 0.6f).normalized();
  depth_.assign(static_cast<size_t>(width) * height, kEmpty);
  colour_.assign(static_cast<size_t>(width) * height, Color::clear());
  base_ = colour_;
}

// Returns pixel coordinates with y growing downwards, and 1/z instead of z because 1/z is what
// varies linearly across the screen. The result means something only in front of the eye, so Draw
// tests the depth itself.
Rasterizer::Projected Rasterizer::Project(Vector3 p) const {
  Vector3 d = p - eye_;
  float z = Vector3::Dot(d, forward_);
  float invZ = 1.0f / z;
  return {0.5f * width_ + Vector3::Dot(d, right_) * invZ * focal_,
          0.5f * height_ - Vector3::Dot(d, up_) * invZ * focal_, invZ};
}

Color Rasterizer::ShadePixel(Vector3 n, Color base, float glow) const {
  float ndl = Vector3::Dot(n, light_);
  // The ramp starts below zero so light wraps past the edge of the lit side: ndl 0.1 lies midway
  // between -0.25 and 0.45 and gives 0.5.
  float diffuse = SmoothStep(-0.25f, 0.45f, ndl);
  float sky = 0.5f + 0.5f * Vector3::Dot(n, up_);
  // Ranges from 0.52, facing away from both light and sky, to 1.1 at most; the clamp at the end
  // catches what rises above 1.
  float light = 0.52f + 0.1f * sky + 0.48f * diffuse;
  Vector3 view = -forward_;
  float facing = std::max(Vector3::Dot(n, view), 0.0f);
  // Brightens surfaces that turn away from the camera: facing 1 adds nothing, 0.5 adds about 0.04
  // and 0 adds 0.3.
  float rim = std::pow(1 - facing, 3.0f) * 0.3f;
  Vector3 half = (light_ + view).normalized();
  float specular = std::pow(std::max(Vector3::Dot(n, half), 0.0f), 28.0f) * 0.22f;
  Color lit{base.r * light + rim + specular, base.g * light + rim + specular,
            base.b * light + rim + specular, 1};
  if (glow > 0) {
    Color hot{std::min(base.r * 1.15f + 0.08f, 1.0f), std::min(base.g * 1.15f + 0.08f, 1.0f),
              std::min(base.b * 1.15f + 0.08f, 1.0f), 1};
    lit = Color::Lerp(lit, hot, glow);
  }
  return {std::min(lit.r, 1.0f), std::min(lit.g, 1.0f), std::min(lit.b, 1.0f), 1};
}

void Rasterizer::Draw(const engine::MeshData& mesh, Vector3 offset, float glow) {
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const engine::Vertex* v[3] = {&mesh.vertices[mesh.indices[t]],
                                  &mesh.vertices[mesh.indices[t + 1]],
                                  &mesh.vertices[mesh.indices[t + 2]]};
    Projected p[3];
    bool visible = true;
    for (int i = 0; i < 3; ++i) {
      Vector3 world = v[i]->position + offset;
      // One corner too close to the eye drops the whole triangle; there is no clipping, so meshes
      // should stay clear of the camera.
      if (Vector3::Dot(world - eye_, forward_) < kNear) visible = false;
      p[i] = Project(world);
    }
    if (!visible) continue;
    // Counter-clockwise on screen (y up) is a front face.
    float area = (p[1].x - p[0].x) * (p[0].y - p[2].y) - (p[2].x - p[0].x) * (p[0].y - p[1].y);
    // Also drops triangles of zero area, which keeps the divisions by area below valid.
    if (area <= 0) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Edge functions in y-up screen space.
        float w0 = (p[2].x - p[1].x) * (p[1].y - py) - (px - p[1].x) * (p[1].y - p[2].y);
        float w1 = (p[0].x - p[2].x) * (p[2].y - py) - (px - p[2].x) * (p[2].y - p[0].y);
        // The three weights add up to area, each belonging to the corner opposite its edge. Pixels
        // exactly on an edge count as inside, so neighbouring triangles leave no gap.
        float w2 = area - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // Weights are divided by depth before blending, and multiplying by z below makes them sum
        // to 1 again. Plain screen weights would make colours and normals slide on slanted
        // triangles.
        float b0 = w0 / area * p[0].invZ, b1 = w1 / area * p[1].invZ, b2 = w2 / area * p[2].invZ;
        float invZ = b0 + b1 + b2;
        float z = 1 / invZ;
        size_t i = static_cast<size_t>(y) * width_ + x;
        if (z >= depth_[i]) continue;
        b0 *= z, b1 *= z, b2 *= z;
        Vector3 n = (v[0]->normal * b0 + v[1]->normal * b1 + v[2]->normal * b2).normalized();
        // Two nested blends equal b0, b1 and b2 times the three corner colours. The floor of 1e-6
        // avoids 0 / 0 where the third corner has all the weight.
        Color c = Color::Lerp(Color::Lerp(v[0]->color, v[1]->color, b1 / std::max(b0 + b1, 1e-6f)),
                              v[2]->color, b2);
        depth_[i] = z;
        colour_[i] = ShadePixel(n, c, glow);
        base_[i] = c;
      }
    }
  }
}

Canvas Rasterizer::Resolve(Color ink, int lineWidth) const {
  Canvas out(width_, height_);
  auto index = [this](int x, int y) { return static_cast<size_t>(y) * width_ + x; };
  auto differs = [](const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.12f;
  };
  // Nearest depth in a square around each pixel (separable min filter): pixels with
  // nothing nearer around them cannot take ink and skip the exact search.
  std::vector<float> rows(depth_.size()), nearest(depth_.size());
  // Rows first, then columns over the row results: the square minimum costs two short scans per
  // pixel instead of a full square.
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float m = kEmpty;
      for (int i = std::max(0, x - lineWidth); i <= std::min(width_ - 1, x + lineWidth); ++i) {
        m = std::min(m, depth_[index(i, y)]);
      }
      rows[index(x, y)] = m;
    }
  }
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float m = kEmpty;
      for (int j = std::max(0, y - lineWidth); j <= std::min(height_ - 1, y + lineWidth); ++j) {
        m = std::min(m, rows[index(x, j)]);
      }
      nearest[index(x, y)] = m;
    }
  }
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float d = depth_[index(x, y)];
      bool empty = d == kEmpty;
      float near = nearest[index(x, y)];
      if (empty && near == kEmpty) continue;
      // The minimum includes the pixel itself, so near is never above d. If nothing is more than
      // 2% nearer, neither ink rule below can hold and the shaded colour is final.
      if (!empty && near >= d - 0.02f * d) {
        out.At(x, y) = colour_[index(x, y)];
        continue;
      }
      // Ink goes on pixels just outside a shape, or just behind the edge of a nearer part
      // of another colour (or of a much nearer part).
      bool line = false;
      bool any = !empty;
      for (int j = -lineWidth; j <= lineWidth && !line; ++j) {
        for (int i = -lineWidth; i <= lineWidth; ++i) {
          int nx = x + i, ny = y + j;
          if (i * i + j * j > lineWidth * lineWidth || nx < 0 || ny < 0 || nx >= width_ ||
              ny >= height_) {
            continue;
          }
          float nd = depth_[index(nx, ny)];
          if (nd == kEmpty) continue;
          any = true;
          if (empty) {
            line = true;
            break;
          }
          float step = d - nd;
          // Thresholds grow with distance. At depth 4 a step over 1 draws a line by itself, while
          // a step over 0.08 needs different unlit colours, so folds within one part stay free of
          // ink.
          if (step > 0.25f * d ||
              (step > 0.02f * d && differs(base_[index(nx, ny)], base_[index(x, y)]))) {
            line = true;
            break;
          }
        }
      }
      // The earlier search covered a square and this one a disc, so an empty pixel may have had a
      // shape only in the square's corners; it stays untouched.
      if (!any) continue;
      Color c = empty ? ink : colour_[index(x, y)];
      if (line && !empty) c = Color::Lerp(c, ink, 0.85f);
      out.At(x, y) = c;
    }
  }
  return out;
}

}  // namespace art
