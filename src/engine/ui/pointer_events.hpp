#pragma once
// Pointer events of the UI. A press goes to the topmost raycast target under the pointer
// and from there up its parents to the first object with a handler; drags and the
// release go to the objects that took the press, wherever the pointer is by then.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace engine::ui {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen pixels from the bottom-left corner
  Vector2 delta;          // since the previous event of this press
  Vector2 pressPosition;  // where the press started
  // The camera of the press and of the current hit; null on an overlay canvas, which is
  // what the conversion helpers expect then.
  Camera* pressEventCamera = nullptr;
  Camera* enterEventCamera = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  double clickTime = 0;  // unscaled seconds of the last click

  Ref<GameObject> pointerPress;     // took the press (down handler, or click handler)
  Ref<GameObject> rawPointerPress;  // the raycast hit of the press
  Ref<GameObject> pointerDrag;      // took the drag
  Ref<GameObject> pointerEnter;     // under the pointer now
  Ref<GameObject> pointerCurrentRaycast;
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// A press and a release over the same handler.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

// Each move of a pressed pointer once it travelled past the drag threshold.
class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;

 protected:
  ~IEndDragHandler() = default;
};

class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;

 protected:
  ~IPointerExitHandler() = default;
};

}  // namespace engine::ui
