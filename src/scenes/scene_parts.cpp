/*
 * Creates child objects and sets their transform, mesh or UI rectangle in one call, so that scene
 * builders don't repeat those steps. Child and UiRect place what they make, UiFill stretches it
 * over the parent, and the two mesh helpers add a renderer to an object that already exists. The
 * functions hold no state.
 */
#include "scenes/scene_parts.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace scenes {

engine::GameObject& Child(engine::Engine& e, const std::string& name, engine::Transform& parent,
                          engine::Vector3 at, engine::Vector3 scale, engine::Vector3 euler) {
  engine::GameObject& o = e.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale(scale);
  o.transform().SetLocalEulerAngles(euler);
  return o;
}

void AddMesh(engine::GameObject& o, engine::Mesh mesh, engine::Color color, engine::Texture texture,
             bool unlit) {
  engine::Material m;
  m.color = color;
  m.texture = texture;
  m.unlit = unlit;
  o.AddComponent<engine::MeshRenderer>(mesh, m);
}

void AddSkinnedMesh(engine::GameObject& o, engine::Mesh mesh,
                    std::span<engine::Transform* const> bones) {
  // The bone pointers are copied into a vector, so the span only has to last for this call; the
  // transforms themselves are not copied.
  o.AddComponent<engine::SkinnedMeshRenderer>(
      mesh, engine::Material{}, std::vector<engine::Transform*>(bones.begin(), bones.end()));
}

engine::ui::RectTransform& UiRect(engine::Engine& e, const std::string& name,
                                  engine::Transform& parent, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size) {
  engine::GameObject& o = e.CreateObject(name, &parent);
  auto& rect = o.AddComponent<engine::ui::RectTransform>();
  // With both anchors on one point the rectangle doesn't stretch with its parent, and the size
  // delta is its full size.
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::ui::RectTransform& UiFill(engine::Engine& e, const std::string& name,
                                  engine::Transform& parent) {
  engine::GameObject& o = e.CreateObject(name, &parent);
  auto& rect = o.AddComponent<engine::ui::RectTransform>();
  rect.Stretch();
  return rect;
}

}  // namespace scenes
