#pragma once
// The base of the controls: an interactable flag (and the groups' say), the press state,
// and how the state shows: a colour tint or state pictures on the target graphic, and a
// press feedback that draws the control a little smaller while it is held.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/handles.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_events.hpp"

namespace engine::ui {

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Pictures for the target image; an empty one keeps the image's own sprite.
struct SpriteState {
  Sprite highlightedSprite;
  Sprite pressedSprite;
  Sprite disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  // While pressed the object and its children draw at this scale about its pivot;
  // hits and layout keep the real size.
  float pressedScale = 1;

  // The graphic that shows the state; the first graphic on the object unless set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  // Own flag, the groups above, and active and enabled.
  bool IsInteractable() const;
  SelectionState currentState() const;
  bool isPressed() const { return currentState() == SelectionState::Pressed; }
  float visualScale() const { return isPressed() ? pressedScale : 1; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  // Shows the state on the target graphic; the UI system calls it before drawing.
  virtual void UpdateVisuals();
  // Drawn after the object's children (an input field's caret).
  virtual void DrawOverChildren(const DrawContext& /*context*/) {}

  void Awake() override;
  void OnDisable() override;

 protected:
  bool isPointerDown_ = false;
  bool isPointerInside_ = false;

 private:
  Ref<Graphic> target_;
  bool targetSet_ = false;
};

}  // namespace engine::ui
