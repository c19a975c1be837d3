#pragma once
// Small helpers the scene builders share: placed children, meshes, UI rectangles.
#include <span>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/handles.hpp"
#include "engine/ui/rect_transform.hpp"

namespace scenes {

engine::GameObject& Child(engine::Engine& e, const std::string& name, engine::Transform& parent,
                          engine::Vector3 at, engine::Vector3 scale = engine::Vector3::one(),
                          engine::Vector3 euler = {});
void AddMesh(engine::GameObject& o, engine::Mesh mesh, engine::Color color,
             engine::Texture texture = {}, bool unlit = false);
// A skinned mesh on `o` whose vertices follow `bones` (by the index each vertex names).
void AddSkinnedMesh(engine::GameObject& o, engine::Mesh mesh,
                    std::span<engine::Transform* const> bones);

// A UI rectangle under `parent` anchored at `anchor` (0..1 of the parent), placed at
// `position` reference units from it, `size` reference units large.
engine::ui::RectTransform& UiRect(engine::Engine& e, const std::string& name,
                                  engine::Transform& parent, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size);
// A rectangle that covers its parent.
engine::ui::RectTransform& UiFill(engine::Engine& e, const std::string& name,
                                  engine::Transform& parent);

}  // namespace scenes
