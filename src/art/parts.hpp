#pragma once
// Simple shapes placed in a local space: the pieces of props, body parts and accessories.
#include <vector>

#include "art/mesh.hpp"

namespace art {

enum class Primitive { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Rock };

struct Part {
  Primitive primitive = Primitive::Box;
  Vector3 position;              // centre
  Vector3 size{1, 1, 1};         // extent along x, y, z (a torus is 2 * tube high per unit y)
  Vector3 rotation;              // Euler degrees, applied after sizing
  Color color = Color::white();  // also baked into the vertex colours
  float emissive = 0;            // 0 = lit, 1 = glows at full colour without light
  // Rounded box: corner radius (capped at half the thinnest side; 0 = a quarter of it);
  // torus: tube radius (0 = 0.15); rock: seed.
  float param = 0;
};

// The part as a mesh in its owner's space, vertex colours set to the part's colour.
// With `tolerance` 0 curved shapes get the same fixed counts whatever their size; with a
// positive one the counts follow the part's size so that no facet strays more than about
// `tolerance` (in the owner's units) from the true curve: a head stays round, an eye or a
// finger-sized part gets few triangles. Sized counts never exceed the fixed ones.
engine::MeshData BuildPart(const Part& part, float tolerance = 0);
// Props stand well off the play area, so their facets may stray this far (in the prop's
// own units, before its placement scale) from the true curves.
inline constexpr float kPropFacetTolerance = 0.005f;

// All parts that glow (emissive > 0) or all that do not, as one mesh, cut by size.
engine::MeshData MergeParts(const std::vector<Part>& parts, bool glowing,
                            float tolerance = kPropFacetTolerance);

}  // namespace art
