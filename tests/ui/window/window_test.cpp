// The UI in a real window (run under xvfb-run): a panel with a title, a bar and a dial at
// fill 0.5 and a button, clicked through a synthesized SDL mouse event that takes the
// game's own path (SDL event -> SdlInput -> Input -> UI). Saves ui_window.png, and
// ui_window_overlay.png with the developer overlay opened by a synthesized F3.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "art/ui_sprites.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/runtime/install_systems.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/window_ui.hpp"
#include "engine/window/window.hpp"

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// The window's size, the flip of y in the click and the check on the captured picture all use
// these, so the test relies on one window unit being one captured pixel.
constexpr int kW = 540, kH = 960;

// Kept an aggregate so a call can write {{0, -20}, {760, 170}}: the anchored position first, then
// the size delta.
struct Placement {
  Vector2 anchored;
  Vector2 size;
};

class UiWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp and keeps the test body from running. TearDown still runs, and
    // resetting the empty pointers there does nothing.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    window =
        engine::Window::Open({.width = kW, .height = kH, .title = "tilefall UI", .samples = 0});
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // The interval applies to the current GL context, so this has to follow opening the window.
    // Zero keeps Swap from waiting for the display's refresh.
    SDL_GL_SetSwapInterval(0);

    using engine::SystemOptions;
    engine::InstalledSystems systems =
        engine::InstallSystems(engine, {.headless = false,
                                        .systems = SystemOptions::kTweens | SystemOptions::kInput |
                                                   SystemOptions::kRenderer | SystemOptions::kUi});
    input = systems.input;
    // Fetched by its concrete type because the test calls AddTexture, Present and ReadPixels on it
    // directly. The assertion ends SetUp before anything is built on a missing renderer.
    renderer = engine.GetSystem<engine::GlRenderer>();
    ASSERT_NE(renderer, nullptr);
    ui = systems.ui;
    sdlInput = std::make_unique<engine::SdlInput>(*input);
    windowUi =
        std::make_unique<engine::ui::WindowUi>(engine, window->handle(), window->glContext());
  }
  void TearDown() override {
    // Goes before the window, because it was built on that window's handle and GL context.
    windowUi.reset();
    window.reset();
  }

  // Both anchors are set to one point, so the size delta is the object's actual size and the
  // anchored position is an offset from that point. With anchor {0.5, 1} and offset {0, -20}, the
  // ribbon's pivot sits 20 units below the middle of the panel's top edge.
  RectTransform& Ui(const char* name, RectTransform& parent, Placement p,
                    Vector2 anchor = {0.5f, 0.5f}) {
    RectTransform& r = engine::ui::CreateUiObject(engine, name, &parent.transform());
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta(p.size);
    r.SetAnchoredPosition(p.anchored);
    return r;
  }
  Image& Picture(RectTransform& r, engine::Sprite sprite, Color color) {
    Image& image = r.gameObject().AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
  }
  // Reads the panelSprite member, so the test must fill that in before its first call. Slicing
  // with an equal border on all four sides lets one small texture serve a 900 x 1180 panel and a
  // 720 x 90 track without stretching the corners.
  Image& Panel(RectTransform& r, Color color) {
    Image& image = Picture(r, panelSprite, color);
    image.type = engine::ui::ImageType::Sliced;
    float b = static_cast<float>(art::kPanelBorder);
    image.border = {b, b, b, b};
    return image;
  }
  Text& Label(RectTransform& r, const char* text, float size, Color color) {
    Text& t = r.gameObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return t;
  }

  // One windowed frame: events through the overlay and the game's input, then the frame,
  // the overlay and (when asked) a capture before the swap.
  void Frame(engine::Image* capture = nullptr) {
    SDL_Event e;
    // Empties the whole queue, so everything pushed since the last call takes effect in this one
    // frame. An event the overlay claims never reaches the game's input.
    while (SDL_PollEvent(&e)) {
      if (!windowUi->HandleEvent(e)) sdlInput->Handle(e);
    }
    engine.RunFrame(1.0 / 60.0);
    renderer->Present();
    windowUi->Draw();
    // Read after the overlay is drawn, so it is in the picture, and before the swap, after which
    // the back buffer's contents are undefined.
    if (capture) *capture = renderer->ReadPixels();
    window->Swap();
  }
  // Takes window coordinates, with y counted downwards. SDL copies the event into its queue, so
  // the local may go out of scope; nothing reacts until the next Frame polls.
  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window->handle());
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // Fills in both the keycode and the scancode, so a reader of either one recognises the key.
  void PushKey(SDL_Keycode key, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window->handle());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
  // In a 960-row picture, screen y 0 reads row 959 and y 480 reads row 479. Fractions are cut off,
  // and the point must lie inside the picture.
  static Color At(const engine::Image& image, Vector2 screen) {
    // Screen points count from the bottom; the picture's rows from the top.
    return image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
  }
  // Writes to UI_SHOT_DIR, or to the working directory when that is unset. A failed write fails
  // the test without stopping it, and the returned path lets later checks name the picture to look
  // at.
  static std::string Save(const engine::Image& image, const char* file) {
    const char* dir = std::getenv("UI_SHOT_DIR");
    std::string path = std::string(dir ? dir : ".") + "/" + file;
    EXPECT_TRUE(engine::SavePng(image, path)) << path;
    return path;
  }

  std::unique_ptr<engine::Window> window;
  engine::Engine engine;
  // Borrowed pointers that the fixture never frees; they stay null when SetUp skips.
  engine::Input* input = nullptr;
  engine::GlRenderer* renderer = nullptr;
  engine::ui::UiSystem* ui = nullptr;
  std::unique_ptr<engine::SdlInput> sdlInput;
  std::unique_ptr<engine::ui::WindowUi> windowUi;
  engine::Sprite panelSprite;
};

TEST_F(UiWindow, PanelWithTextFillAndButton) {
  art::UiSprites sprites = art::GenerateUiSprites();
  // Has to come before the first Panel call, which reads this member.
  panelSprite = renderer->AddTexture(sprites.panel, {}, "panel");
  engine::Sprite coin = renderer->AddTexture(sprites.coin, {}, "coin");

  auto& canvas = engine.CreateObject("Canvas").AddComponent<engine::ui::Canvas>();
  RectTransform& root = *canvas.GetComponent<RectTransform>();
  RectTransform& dim = Ui("Dim", root, {{0, 0}, {0, 0}});
  dim.Stretch();
  Picture(dim, {}, Color::FromBytes(24, 34, 58));

  RectTransform& panel = Ui("Panel", root, {{0, 0}, {900, 1180}});
  Panel(panel, Color::FromBytes(250, 246, 236));
  RectTransform& ribbon = Ui("Ribbon", panel, {{0, -20}, {760, 170}}, {0.5f, 1});
  Panel(ribbon, Color::FromBytes(255, 176, 46));
  RectTransform& titleRect = Ui("Title", ribbon, {{0, 6}, {740, 150}});
  Text& title = Label(titleRect, "LEVEL COMPLETE", 76, Color::white());
  title.outlineWidth = 5;
  title.outlineColor = Color::FromBytes(150, 70, 10);

  // A bar and a dial, both filled half way.
  RectTransform& track = Ui("Track", panel, {{0, 250}, {720, 90}});
  Panel(track, Color::FromBytes(214, 206, 196));
  RectTransform& fillRect = Ui("Fill", track, {{0, 0}, {0, 0}});
  fillRect.Stretch();
  Image& fill = Panel(fillRect, Color::FromBytes(76, 196, 86));
  // Replaces the Sliced type that Panel has just set; the fill amount below is meant for a Filled
  // image.
  fill.type = engine::ui::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.SetFillAmount(0.5f);
  RectTransform& percent = Ui("Percent", track, {{0, 0}, {720, 90}});
  Text& percentText = Label(percent, "50%", 54, Color::white());
  percentText.shadowOffset = {3, -3};

  RectTransform& dialRect = Ui("Dial", panel, {{0, -10}, {300, 300}});
  Image& dial = Picture(dialRect, coin, Color::white());
  dial.type = engine::ui::ImageType::Filled;
  dial.fillMethod = engine::FillMethod::Radial360;
  dial.fillOrigin = 2;
  dial.SetFillAmount(0.5f);
  dial.preserveAspect = true;

  RectTransform& body = Ui("Body", panel, {{0, -230}, {760, 100}});
  Label(body, "Tap the button: the click comes through SDL, Input and the UI.", 38,
        Color::FromBytes(70, 64, 60));
  body.GetComponent<Text>()->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;

  RectTransform& buttonRect = Ui("Button", panel, {{0, -420}, {520, 170}});
  Panel(buttonRect, Color::FromBytes(52, 152, 240));
  auto& button = buttonRect.gameObject().AddComponent<engine::ui::Button>();
  RectTransform& buttonLabel = Ui("Label", buttonRect, {{0, 4}, {500, 150}});
  Text& label = Label(buttonLabel, "TAP ME", 72, Color::white());
  label.outlineWidth = 4;
  label.outlineColor = Color::FromBytes(20, 70, 140);
  int clicks = 0;
  // Captures the counter and the label by reference, so clicks may only be delivered while this
  // test body is running.
  button.onClick.AddListener([&] {
    ++clicks;
    label.text = "CLICKED " + std::to_string(clicks);
    engine::Log("test panel: button clicked ", clicks, " time(s)");
  });
  int toolPresses = 0;
  ui->devPanels().Add("Test tool", [&](engine::ui::DevUi& dev) {
    dev.Text("a registered tool panel");
    if (dev.Button("Press")) ++toolPresses;
  });

  Frame();
  // Click the button's centre, in window coordinates (y down).
  engine::Vector3 at = buttonRect.position();
  // Turns the screen's upward y into a window row: a screen y of 270 becomes 960 - 1 - 270 = 689.
  int x = static_cast<int>(at.x), y = kH - 1 - static_cast<int>(at.y);
  PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
  // Press and release need a frame each. Queued together, they would both be handled in one Frame
  // and the pressed state could not be seen in between.
  Frame();
  EXPECT_TRUE(button.isPressed());
  PushMouse(SDL_MOUSEBUTTONUP, x, y);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(label.text, "CLICKED 1");

  engine::Image shot;
  Frame(&shot);
  // These stop the test on a mismatch, because the samples below index the picture by positions in
  // a window of this size.
  ASSERT_EQ(shot.width, kW);
  ASSERT_EQ(shot.height, kH);
  std::string path = Save(shot, "ui_window.png");
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
    // Packs red, green and blue into one number and leaves alpha out: (24, 34, 58) becomes
    // 0x3A2218.
    colours.insert(shot.rgba[i] | shot.rgba[i + 1] << 8 | shot.rgba[i + 2] << 16);
  }
  // A blank or single-colour frame would give a count of one.
  EXPECT_GT(colours.size(), 50u) << path;

  // The bar: green over its left half, the track's grey over the right.
  engine::ui::Rect bar = track.worldRect();
  // The samples at 0.3 and 0.75 of the width lie on either side of the fill's edge at 0.5 and away
  // from the percent text in the middle. The fill's green exceeds its red by (196 - 76) / 255,
  // about 0.47, while the track's green is below its red.
  Color left = At(shot, {bar.x + bar.width * 0.3f, bar.y + bar.height * 0.5f});
  Color right = At(shot, {bar.x + bar.width * 0.75f, bar.y + bar.height * 0.5f});
  EXPECT_GT(left.g, left.r + 0.2f) << path;
  EXPECT_NEAR(right.r, 214 / 255.0f, 0.05f) << path;
  EXPECT_NEAR(right.g, 206 / 255.0f, 0.05f) << path;
  // The button is blue where its label leaves it bare.
  engine::ui::Rect b = buttonRect.worldRect();
  Color blue = At(shot, {b.x + 30, b.y + b.height * 0.5f});
  // The tint gives (240 - 52) / 255, about 0.74, so the 0.3 margin leaves room for shading in the
  // sprite.
  EXPECT_GT(blue.b, blue.r + 0.3f) << path;

  // F3 opens the developer overlay over the same frame, in a run that allows it.
  windowUi->AllowOverlay(true);
  PushKey(SDLK_F3, SDL_KEYDOWN);
  PushKey(SDLK_F3, SDL_KEYUP);
  Frame();
  Frame();  // ImGui settles its window sizes on the first frame
  EXPECT_TRUE(windowUi->overlayVisible());
  engine::Image withOverlay;
  Frame(&withOverlay);
  Save(withOverlay, "ui_window_overlay.png");
  // The panel gets no clicks between the two captures, and one differing byte is enough to pass.
  EXPECT_NE(withOverlay.rgba, shot.rgba);
}

}  // namespace
