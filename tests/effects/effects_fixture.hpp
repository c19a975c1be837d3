#pragma once
// A headless engine with every frame system and one canvas, for the feedback effects.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_with_systems.hpp"

namespace effectstest {

using engine::Vector2;
using engine::ui::RectTransform;

inline constexpr double kFrame = 1.0 / 60.0;
// A tween chain may start each link a frame late.
inline constexpr double kSlack = 3 * kFrame + 1e-6;

class EffectsFixture : public ::testing::Test {
 protected:
  EffectsFixture()
      : canvas(engine.CreateObject("Canvas").AddComponent<engine::ui::Canvas>()),
        root(*canvas.GetComponent<RectTransform>()) {}

  RectTransform& Rect(const std::string& name, Vector2 at = {}, RectTransform* parent = nullptr) {
    RectTransform& r =
        engine::ui::CreateUiObject(engine, name, &(parent ? *parent : root).transform());
    r.SetAnchoredPosition(at);
    return r;
  }
  double Now() const { return engine.time().time; }
  void Frame() { engine.RunFrame(kFrame); }
  // Frames until game time has reached t seconds.
  void RunUntil(double t) {
    while (Now() < t - 1e-9)
      Frame();
  }
  void RunFor(double seconds) { RunUntil(Now() + seconds); }
  // Frames while `busy` holds, at most `limit` seconds; the time it stopped holding.
  template <class F>
  double TimeWhile(F busy, double limit) {
    double start = Now();
    while (busy() && Now() - start < limit)
      Frame();
    return Now() - start;
  }

  test_support::EngineWithSystems engine{1};
  engine::ui::Canvas& canvas;
  RectTransform& root;
};

}  // namespace effectstest
