#pragma once
// The UI of a run: lays out the canvases, turns this frame's pointer events (from Input)
// into UI pointer events for the topmost raycast target, feeds typing to the focused
// input field, and draws every canvas through the renderer's overlay (with the headless
// renderer nothing reaches a screen; everything else behaves the same). Install it after
// Input and the renderer, so it reads this frame's events and screen size.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/system.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/dev_panels.hpp"
#include "engine/ui/pointer_events.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;
class RectTransform;
struct DrawContext;

enum class EditKey { Backspace, Submit };

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  static UiSystem* Of(const Engine& engine);
  Engine& engine() const { return engine_; }

  float dragThreshold = 10;     // screen pixels a press travels before it drags
  double multiClickTime = 0.3;  // seconds between taps that count as one more click

  void ProcessInput() override;
  void Render() override;
  void OnComponentDestroyed(Component& component) override;

  // Canvases from the bottom up.
  std::vector<Canvas*> SortedCanvases() const;
  void LayoutAll();
  // The topmost graphic that takes the pointer at a screen point, or null.
  Graphic* Raycast(Vector2 screenPoint) const;
  // Whether a tap at the rectangle's centre reaches it: the topmost raycast target there
  // is the rectangle or lies under it in the hierarchy. A screen drawn over it (a
  // full-screen ad, a panel, the pause panel's dim) takes that tap instead.
  bool IsOnTop(const RectTransform& rect) const;
  // One pointer event; ProcessInput hands over this frame's events from Input.
  void HandlePointer(const PointerEvent& event);
  const PointerEventData& pointer() const { return pointer_; }
  // True while the pointer is over (or pressing) a UI raycast target.
  bool IsPointerOverUi() const;

  // Typing for the focused input field, applied at the next frame's input step.
  void QueueText(std::string utf8);
  void QueueEditKey(EditKey key);
  InputField* focusedField() const { return focused_; }
  void SetFocus(InputField* field);

  DevPanels& devPanels() { return devPanels_; }
  int graphicsDrawn() const { return graphicsDrawn_; }

 private:
  friend class Canvas;
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  void PointerDown(Vector2 position);
  void PointerDrag(Vector2 position);
  void PointerUp(Vector2 position);
  GameObject* RaycastObject(Vector2 position);
  void UpdateHover(GameObject* hit);
  void ApplyEdits();
  void DrawTree(const RectTransform& rect, const DrawContext& context);

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  uint64_t nextRegistration_ = 0;
  PointerEventData pointer_;
  bool pressed_ = false;
  std::vector<Ref<GameObject>> hovered_;  // the object under the pointer and its parents
  Ref<GameObject> lastClick_;
  InputField* focused_ = nullptr;
  std::vector<std::variant<std::string, EditKey>> edits_;
  DevPanels devPanels_;
  int graphicsDrawn_ = 0;
};

}  // namespace engine::ui
