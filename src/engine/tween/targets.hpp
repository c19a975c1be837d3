#pragma once
// What a UI component implements so the tween helpers can animate it: opacity, fill
// amount and anchored position. The implementing class must be a Component; its
// tweens end when it or its object is destroyed.
#include "engine/core/math.hpp"

namespace engine::tween {

class Fadeable {
 public:
  virtual float GetOpacity() const = 0;
  virtual void SetOpacity(float opacity) = 0;

 protected:
  ~Fadeable() = default;
};

class Fillable {
 public:
  virtual float GetFillAmount() const = 0;
  virtual void SetFillAmount(float amount) = 0;

 protected:
  ~Fillable() = default;
};

class Anchored {
 public:
  virtual Vector2 GetAnchoredPosition() const = 0;
  virtual void SetAnchoredPosition(Vector2 position) = 0;

 protected:
  ~Anchored() = default;
};

}  // namespace engine::tween
