/*
 * Builds a small UI scene for a test and steps it one frame at a time. Make and MakeButton hang
 * elements under the canvas root or a given parent, and Down, Drag and Up push one pointer event
 * and then run one frame, so the event has been through a frame when the call returns. Two units
 * are in play: elements are placed in canvas reference units, the pointer in screen points, and
 * Screen turns the first into the second.
 */
#pragma once
// An engine with the headless renderer, tweens, input and the UI system, and one canvas;
// the pointer is driven through Input as the window would drive it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "support/engine_with_systems.hpp"

namespace uitest {

using engine::Vector2;
using engine::ui::Rect;
using engine::ui::RectTransform;

inline constexpr double kFrame = 1.0 / 60.0;

// The defaults centre a 100 by 100 element on its parent, so a caller names only what differs, as
// MakeButton does with anchored and sizeDelta.
struct Layout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchored{0, 0};
  Vector2 sizeDelta{100, 100};
};

class UiFixture : public ::testing::Test {
 protected:
  static constexpr unsigned kSystems =
      engine::SystemOptions::kTweens | engine::SystemOptions::kInput |
      engine::SystemOptions::kRenderer | engine::SystemOptions::kUi;

  UiFixture()
      : renderer(*engine.GetSystem<engine::HeadlessRenderer>()),
        input(*engine.systems.input),
        tweens(*engine.systems.tweens),
        ui(*engine.systems.ui),
        canvas(engine.CreateObject("Canvas").AddComponent<engine::ui::Canvas>()),
        root(*canvas.GetComponent<RectTransform>()) {}

  // A null parent means the canvas root.
  RectTransform& Make(const std::string& name, const Layout& l, RectTransform* parent = nullptr) {
    RectTransform& r =
        engine::ui::CreateUiObject(engine, name, &(parent ? *parent : root).transform());
    r.SetAnchors(l.anchorMin, l.anchorMax);
    r.SetPivot(l.pivot);
    r.SetSizeDelta(l.sizeDelta);
    r.SetAnchoredPosition(l.anchored);
    return r;
  }
  // A button with its image, centred at a canvas point, counting its clicks in *clicks.
  engine::ui::Button& MakeButton(const std::string& name, Vector2 at, Vector2 size, int* clicks,
                                 RectTransform* parent = nullptr) {
    RectTransform& r = Make(name, {.anchored = at, .sizeDelta = size}, parent);
    r.gameObject().AddComponent<engine::ui::Image>();
    auto& button = r.gameObject().AddComponent<engine::ui::Button>();
    // The lambda keeps the pointer, so the counter must outlive any frame that can click the
    // button.
    button.onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }

  void Frame() { engine.RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Frame();
  }
  void Down(Vector2 p) {
    input.PushPointer(engine::PointerEvent::Phase::Down, p);
    Frame();
  }
  void Drag(Vector2 p) {
    input.PushPointer(engine::PointerEvent::Phase::Drag, p);
    Frame();
  }
  void Up(Vector2 p) {
    input.PushPointer(engine::PointerEvent::Phase::Up, p);
    Frame();
  }
  // Takes two frames: press and release are never in the same one.
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }
  // The screen point of a canvas point (reference units from the canvas centre).
  Vector2 Screen(Vector2 canvasPoint) const {
    // With a 540 by 960 screen and a scale of 0.5, the canvas point (100, 0) gives 270 + 50 = 320
    // and 480.
    float s = canvas.scaleFactor();
    Vector2 size = canvas.screenSize();
    return {size.x * 0.5f + canvasPoint.x * s, size.y * 0.5f + canvasPoint.y * s};
  }

  // Stays ahead of the references: members are built in declaration order, and those below are
  // bound from this engine, root through canvas.
  test_support::EngineWithSystems engine{1, {.systems = kSystems}};
  engine::HeadlessRenderer& renderer;
  engine::Input& input;
  engine::tween::TweenSystem& tweens;
  engine::ui::UiSystem& ui;
  engine::ui::Canvas& canvas;
  RectTransform& root;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace uitest
