// Pointer events from Input to the UI: the topmost target gets the press, drags and the
// release follow the press, non-interactable controls and groups.
#include "engine/core/trace.hpp"
#include "engine/json/value.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/screen_space.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

using engine::ui::PointerEventData;

// Records what reaches it, like the on-screen joystick: press, drag and release, and
// the press point in the rectangle's own space.
class PadProbe : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IPointerUpHandler {
 public:
  void OnPointerDown(PointerEventData& e) override { Record('d', e); }
  void OnDrag(PointerEventData& e) override { Record('m', e); }
  void OnPointerUp(PointerEventData& e) override { Record('u', e); }

  std::string events;
  std::vector<Vector2> positions;
  std::vector<Vector2> locals;
  bool cameraWasNull = true;

 private:
  void Record(char what, PointerEventData& e) {
    events.push_back(what);
    positions.push_back(e.position);
    cameraWasNull = cameraWasNull && e.pressEventCamera == nullptr;
    Vector2 local;
    auto* rt = GetComponent<RectTransform>();
    locals.push_back(
        engine::ui::ScreenPointToLocalPointInRectangle(*rt, e.position, e.pressEventCamera, local)
            ? local
            : Vector2{-1, -1});
  }
};

// The on-screen joystick's way of using the toolkit: the base jumps to the finger and
// shows; drags convert into the base's own space; the knob shows the input.
class StickProbe : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IDragHandler,
                   public engine::ui::IPointerUpHandler {
 public:
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;
  Vector2 input;

  void OnPointerDown(PointerEventData& e) override {
    base->transform().SetPosition({e.position.x, e.position.y, 0});
    base->gameObject().SetActive(true);
    OnDrag(e);
  }
  void OnDrag(PointerEventData& e) override {
    Vector2 local;
    if (!engine::ui::ScreenPointToLocalPointInRectangle(*base, e.position, e.pressEventCamera,
                                                        local)) {
      input = {};
      return;
    }
    Vector2 size = base->size();
    input = Vector2::ClampMagnitude({local.x / size.x, local.y / size.y}, 1);
    knob->SetAnchoredPosition({input.x * size.x * 0.5f, input.y * size.y * 0.5f});
  }
  void OnPointerUp(PointerEventData&) override {
    base->gameObject().SetActive(false);
    input = {};
    knob->SetAnchoredPosition({});
  }
};

using Pointer = UiFixture;

TEST_F(Pointer, JoystickPattern) {
  RectTransform& panel =
      Make("JoyStickPanel", {.anchorMin = {0, 0}, .anchorMax = {1, 0.6f}, .sizeDelta = {0, 0}});
  panel.gameObject().AddComponent<engine::ui::Image>().color = engine::Color::clear();
  RectTransform& base = Make("Base", {.sizeDelta = {300, 300}}, &panel);
  base.gameObject().AddComponent<engine::ui::Image>().raycastTarget = false;
  RectTransform& knob = Make("Knob", {.sizeDelta = {120, 120}}, &base);
  knob.gameObject().AddComponent<engine::ui::Image>().raycastTarget = false;
  base.gameObject().SetActive(false);
  auto& stick = panel.gameObject().AddComponent<StickProbe>();
  stick.base = &base;
  stick.knob = &knob;

  Down({100, 200});
  EXPECT_TRUE(base.gameObject().activeSelf());
  EXPECT_NEAR(base.position().x, 100, 1e-3f);
  EXPECT_NEAR(base.position().y, 200, 1e-3f);
  EXPECT_EQ(stick.input, Vector2(0, 0));
  Drag({100 + 30, 200 + 15});  // 60 x 30 units of a 300-unit base
  EXPECT_NEAR(stick.input.x, 0.2f, 1e-4f);
  EXPECT_NEAR(stick.input.y, 0.1f, 1e-4f);
  EXPECT_NEAR(knob.position().x, 100 + 15, 1e-3f);  // 0.2 * 150 units = 15 pixels
  Drag({100 + 400, 200});                           // far past the base: length 1, knob at the rim
  EXPECT_NEAR(stick.input.magnitude(), 1, 1e-4f);
  EXPECT_EQ(knob.anchoredPosition(), Vector2(150, 0));
  Up({500, 200});
  EXPECT_FALSE(base.gameObject().activeSelf());
  EXPECT_EQ(knob.anchoredPosition(), Vector2(0, 0));
}

TEST_F(Pointer, TheTopmostControlTakesTheTap) {
  int back = 0, front = 0, top = 0;
  engine::ui::Button& backButton = MakeButton("Back", {0, 0}, {300, 300}, &back);
  MakeButton("Front", {50, 0}, {300, 300}, &front);
  Tap(Screen({0, 0}));  // both cover it; the later sibling draws on top
  EXPECT_EQ(back, 0);
  EXPECT_EQ(front, 1);

  backButton.transform().SetAsLastSibling();
  Tap(Screen({0, 0}));
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);
  Tap(Screen({190, 0}));  // only Front reaches there
  EXPECT_EQ(front, 2);

  // A canvas sorted higher covers this one wherever its targets are.
  auto& overlay = engine.CreateObject("Popup").AddComponent<engine::ui::Canvas>();
  overlay.sortingOrder = 5;
  RectTransform& popupRoot = *overlay.GetComponent<RectTransform>();
  MakeButton("Top", {0, 0}, {100, 100}, &top, &popupRoot);
  Tap(Screen({0, 0}));
  EXPECT_EQ(top, 1);
  EXPECT_EQ(back, 1);
  overlay.sortingOrder = -1;
  Tap(Screen({0, 0}));
  EXPECT_EQ(top, 1);
  EXPECT_EQ(back, 2);
}

TEST_F(Pointer, HitsOnAChildReachTheControlAboveIt) {
  int clicks = 0;
  engine::ui::Button& button = MakeButton("Button", {0, 0}, {300, 100}, &clicks);
  RectTransform& icon = Make("Icon", {.anchored = {0, 0}, .sizeDelta = {60, 60}},
                             button.GetComponent<RectTransform>());
  icon.gameObject().AddComponent<engine::ui::Image>();
  RectTransform& label = Make("Label", {.sizeDelta = {300, 100}}, &icon);
  label.gameObject().AddComponent<engine::ui::Text>().text = "PLAY";
  EXPECT_EQ(ui.Raycast(Screen({0, 0})), icon.GetComponent<engine::ui::Graphic>());  // not the label
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  // An image that does not take the pointer lets it through to what lies behind.
  int behind = 0;
  MakeButton("Behind", {0, 300}, {100, 100}, &behind);
  RectTransform& veil = Make("Veil", {.anchored = {0, 300}, .sizeDelta = {400, 400}});
  veil.gameObject().AddComponent<engine::ui::Image>().raycastTarget = false;
  Tap(Screen({0, 300}));
  EXPECT_EQ(behind, 1);
}

TEST_F(Pointer, NonInteractableButtonIgnoresTapsButStillBlocks) {
  std::vector<std::string> presses;
  engine::Trace::SetListener([&](const engine::json::Value& e) {
    const engine::json::Value* ev = e.Find("ev");
    const engine::json::Value* button = e.Find("button");
    if (ev && button && ev->AsString() == "press") presses.push_back(button->AsString());
  });
  int behind = 0, clicks = 0;
  MakeButton("Behind", {0, 0}, {300, 300}, &behind);
  engine::ui::Button& button = MakeButton("Off", {0, 0}, {300, 300}, &clicks);
  button.interactable = false;
  Down(Screen({0, 0}));
  EXPECT_EQ(button.currentState(), engine::ui::SelectionState::Disabled);
  EXPECT_EQ(button.visualScale(), 1);  // no press feedback
  Up(Screen({0, 0}));
  button.Press();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(behind, 0);

  button.interactable = true;
  Down(Screen({0, 0}));
  EXPECT_EQ(button.visualScale(), button.pressedScale);
  Up(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.visualScale(), 1);
  // Only the press that ran its handlers is in the trace, under the button's name.
  EXPECT_EQ(presses, std::vector<std::string>{"Off"});
  engine::Trace::SetListener(nullptr);
}

TEST_F(Pointer, TransparentGroups) {
  struct Case {
    const char* what;
    bool blocksRaycasts, interactable;
    int front, behind;  // clicks after one tap
  } cases[] = {
      {"blocking, not interactable: takes no clicks and lets none through", true, false, 0, 0},
      {"not blocking: the tap reaches what lies behind", false, true, 0, 1},
      {"blocking and interactable: invisible but live", true, true, 1, 0},
  };
  for (const Case& c : cases) {
    int behind = 0, front = 0;
    MakeButton("Behind", {0, 0}, {300, 300}, &behind);
    RectTransform& panel =
        Make("Panel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    auto& group = panel.gameObject().AddComponent<engine::ui::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = c.blocksRaycasts;
    group.interactable = c.interactable;
    MakeButton("Front", {0, 0}, {300, 300}, &front, &panel);
    Tap(Screen({0, 0}));
    EXPECT_EQ(front, c.front) << c.what;
    EXPECT_EQ(behind, c.behind) << c.what;
    for (engine::Transform* t : root.transform().children())
      engine.Destroy(t->gameObject());
    Frame();
  }
}

TEST_F(Pointer, DragAndReleaseFollowThePress) {
  RectTransform& pad = Make("Pad", {.sizeDelta = {400, 400}});
  pad.gameObject().AddComponent<engine::ui::Image>();
  auto& probe = pad.gameObject().AddComponent<PadProbe>();
  Down(Screen({0, 0}));
  Drag(Screen({4, 0}));    // inside the drag threshold: no drag yet
  Drag(Screen({60, 40}));  // past it
  Drag(Screen({900, 0}));  // far outside the pad, still its drag
  Up(Screen({900, 10}));
  EXPECT_EQ(probe.events, "dmmu");
  EXPECT_TRUE(probe.cameraWasNull);
  ASSERT_EQ(probe.locals.size(), 4u);
  EXPECT_NEAR(probe.locals[1].x, 60, 1e-2f);
  EXPECT_NEAR(probe.locals[1].y, 40, 1e-2f);
  EXPECT_NEAR(probe.locals[2].x, 900, 1e-2f);  // converts outside the rectangle too
  EXPECT_EQ(probe.positions[3], Screen({900, 10}));
  // A press that starts off the pad never reaches it.
  Down(Screen({700, 0}));
  Drag(Screen({0, 0}));
  Up(Screen({0, 0}));
  EXPECT_EQ(probe.events, "dmmu");
}

TEST_F(Pointer, ClickNeedsTheReleaseOverTheSameControl) {
  int clicks = 0;
  engine::ui::Button& button = MakeButton("Button", {0, 0}, {200, 200}, &clicks);
  Down(Screen({0, 0}));
  Drag(Screen({400, 0}));  // slides off: no press look while outside
  EXPECT_FALSE(button.isPressed());
  Up(Screen({400, 0}));
  EXPECT_EQ(clicks, 0);
  Down(Screen({0, 0}));
  Drag(Screen({400, 0}));
  Drag(Screen({20, 0}));  // and back on
  EXPECT_TRUE(button.isPressed());
  Up(Screen({20, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, HandlersAddedAndRemovedByHandle) {
  int a = 0, b = 0;
  engine::ui::Button& button = MakeButton("Button", {0, 0}, {200, 200}, &a);
  engine::ui::ListenerHandle hb = button.onClick.AddListener([&] { ++b; });
  engine::ui::ListenerHandle self;
  self = button.onClick.AddListener([&] { button.onClick.RemoveListener(self); });
  Tap(Screen({0, 0}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(button.onClick.listenerCount(), 2);  // the one-shot removed itself
  EXPECT_TRUE(button.onClick.RemoveListener(hb));
  EXPECT_FALSE(button.onClick.RemoveListener(hb));
  Tap(Screen({0, 0}));
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST_F(Pointer, APressedObjectThatDiesGetsNothingMore) {
  RectTransform& pad = Make("Pad", {.sizeDelta = {400, 400}});
  pad.gameObject().AddComponent<engine::ui::Image>();
  pad.gameObject().AddComponent<PadProbe>();
  Down(Screen({0, 0}));
  engine.Destroy(pad.gameObject());
  Frame();
  Drag(Screen({100, 0}));
  Up(Screen({100, 0}));
  EXPECT_FALSE(ui.IsPointerOverUi());
  int clicks = 0;
  MakeButton("Next", {0, 0}, {200, 200}, &clicks);
  Tap(Screen({0, 0}));  // the pointer works on as before
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
