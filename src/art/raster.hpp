#pragma once
// A small software rasterizer with toon-like lighting and ink outlines; paints the shop
// portraits of the 3D characters and lets tools preview meshes without a GPU.
#include <cstdint>
#include <vector>

#include "art/canvas.hpp"
#include "art/mesh.hpp"

namespace art {

struct Camera {
  Vector3 eye{0, 1, 4};
  Vector3 target{0, 1, 0};
  float fovDegrees = 30;
};

class Rasterizer {
 public:
  Rasterizer(int width, int height, const Camera& camera);
  // Draws front faces of `mesh` moved by `offset`; glow 0..1 blends towards unlit colour.
  void Draw(const engine::MeshData& mesh, Vector3 offset, float glow);
  // Shaded pixels with ink lines around shapes and at depth steps; empty pixels clear.
  Canvas Resolve(Color ink, int lineWidth) const;

 private:
  struct Projected {
    float x, y, invZ;
  };
  Projected Project(Vector3 p) const;
  Color ShadePixel(Vector3 normal, Color base, float glow) const;

  int width_, height_;
  Vector3 eye_, right_, up_, forward_;
  float focal_;
  Vector3 light_;
  std::vector<float> depth_;
  std::vector<Color> colour_;
  std::vector<Color> base_;  // unlit colour, to tell parts apart for inner lines
};

}  // namespace art
