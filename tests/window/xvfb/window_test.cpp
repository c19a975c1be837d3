// The engine window on a real X display (run under xvfb-run): the window and its GL
// context, the event pump's app-level events, the frame pacer's swap interval and the
// screenshots of the finished frame.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/window_ui.hpp"
#include "engine/window/frame_pacer.hpp"
#include "engine/window/screenshots.hpp"
#include "engine/window/window.hpp"
#include "engine/window/window_events.hpp"
#include "window/window_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Window;

// One window for the whole program: opening and closing X windows in quick turns now and
// then finds no X server, and SDL then picks its offscreen driver.
Window* sharedWindow = nullptr;

// GoogleTest runs SetUp before the first test and TearDown after the last, so the window outlives
// each fixture. Without DISPLAY the pointer stays null and the fixtures skip their tests.
class SharedWindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // release() hands ownership to the raw pointer, which TearDown deletes. If Open gives null,
    // the pointer is null too and RealWindow::SetUp reports it.
    if (std::getenv("DISPLAY")) sharedWindow = Window::Open().release();
  }
  void TearDown() override {
    delete sharedWindow;
    sharedWindow = nullptr;
  }
};
// The call has to happen before the tests start, so it runs while globals are initialised.
// GoogleTest takes ownership of the environment; the variable exists just to make the call.
[[maybe_unused]] ::testing::Environment* const kSharedWindow =
    ::testing::AddGlobalTestEnvironment(new SharedWindowEnvironment);

// Lends the shared window to a test and puts it back to windowed mode afterwards, since the next
// test gets the same window.
class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_NE(sharedWindow, nullptr);
    // Catches the case where SDL fell back to another driver, such as offscreen, which would make
    // the checks below meaningless.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    // Set last, so the member stays null when the test is skipped or an assertion above has
    // returned early.
    window = sharedWindow;
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, hence the null check. The F11 case, for
    // one, ends in fullscreen and is undone here.
    if (window && window->fullscreen()) window->ToggleFullscreen();
  }

  // Borrowed from the environment; the fixture must not delete it.
  Window* window = nullptr;
};

TEST_F(RealWindow, PortraitResizableHighDpiWithACurrentGl33CoreContext) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window->handle(), &w, &h);
  EXPECT_EQ(w, Window::kWidth);
  EXPECT_EQ(h, Window::kHeight);
  EXPECT_LT(w, h) << "portrait";
  Uint32 flags = SDL_GetWindowFlags(window->handle());
  // Each flag is tested by itself, because the window carries other flags as well.
  for (Uint32 flag : {SDL_WINDOW_OPENGL, SDL_WINDOW_RESIZABLE, SDL_WINDOW_ALLOW_HIGHDPI}) {
    EXPECT_NE(flags & flag, 0u) << flag;
  }
  EXPECT_EQ(SDL_GL_GetCurrentContext(), window->glContext());
  // epoxy gives the version as ten times the major number plus the minor, so 33 is OpenGL 3.3. A
  // driver may return a newer context than the one asked for.
  EXPECT_GE(epoxy_gl_version(), 33);
  // Starts at zero so that a query that writes nothing fails the check.
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
  int samples = -1;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  EXPECT_EQ(samples, 4) << "the X server's GL offers 4x multisampling";
}

// SDL holds the screensaver off from its start; the window lets it run until the game
// holds it, and again once released.
TEST_F(RealWindow, TheScreenSaverRunsUnlessHeld) {
  // The first checks rely on the screensaver not being held when the test begins; the last step
  // releases it again for the tests that share the window.
  EXPECT_FALSE(window->screenSaverHeld());
  EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
  window->HoldScreenSaver(true);
  EXPECT_TRUE(window->screenSaverHeld());
  EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
  window->HoldScreenSaver(false);
  EXPECT_FALSE(window->screenSaverHeld());
  EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

TEST_F(RealWindow, FullscreenTogglesToTheDesktopAndBack) {
  // Needs a windowed start, which the fixture's TearDown keeps up: the first toggle must give
  // fullscreen and the second must undo it.
  for (bool expected : {true, false}) {
    window->ToggleFullscreen();
    EXPECT_EQ(window->fullscreen(), expected);
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one of them shared with plain fullscreen.
    // Comparing the whole mask tells the two modes apart; a test for nonzero would accept either.
    bool desktop = (SDL_GetWindowFlags(window->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                   SDL_WINDOW_FULLSCREEN_DESKTOP;
    EXPECT_EQ(desktop, expected);
  }
}

// Counts the engine's pause hooks.
class PauseWatch : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override {
    calls.push_back(paused);
    // Overwritten on each hook, the resuming one included. After focus lost, then minimised, the
    // single pause hook leaves false; when focus returns, the resume hook reads the kind again and
    // leaves true.
    background = engine().pauseKind() == engine::Engine::PauseKind::Background;
  }
  std::vector<bool> calls;
  bool background = false;  // the last pause took the app off the screen
};

// One second of mono-sized data: 22050 samples at 22050 a second. A step of 0.05 radians gives
// about 175 Hz (0.05 * 22050 / 2π), and the peak of 8000 stays well inside int16_t.
engine::SoundSamples Tone() {
  engine::SoundSamples s;
  s.sampleRate = 22050;
  for (int i = 0; i < 22050; ++i)
    s.samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05)));
  return s;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
// Window events share one SDL type; what happened to the window is in the inner event field.
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e = Plain(SDL_WINDOWEVENT);
  e.window.event = what;
  return e;
}
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
  SDL_Event e = Plain(SDL_KEYDOWN);
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  // The key code follows from the scancode through SDL's current layout, so the two fields agree
  // as they would for a real key press.
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  return e;
}
// Starts from a first press, so scancode and key code match those of KeyDown, then changes both
// the type and the state.
SDL_Event KeyUp(SDL_Scancode code) {
  SDL_Event e = KeyDown(code);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  return e;
}

// One engine with input, audio (a voice playing) and the pump, in the fixture's window.
class Pump : public RealWindow {
 protected:
  void SetUp() override {
    RealWindow::SetUp();
    // A skip or a failed assertion returns from the base SetUp alone, so this function has to
    // check and stop for itself; otherwise it would go on with a null window.
    if (IsSkipped() || HasFatalFailure()) return;
    // The engine owns its systems; the fixture keeps plain pointers that are valid as long as the
    // engine member lives.
    input = &engine.AddSystem(std::make_unique<engine::Input>(engine));
    audio = &engine.AddSystem(std::make_unique<engine::Audio>(engine, true));
    ASSERT_TRUE(audio->hasDevice()) << "SDL_AUDIODRIVER=dummy gives one";
    audio->Play(audio->AddClip("tone", Tone()), true, 1);
    watch = &engine.CreateObject("watch").AddComponent<PauseWatch>();
    events = std::make_unique<engine::WindowEvents>(*window, engine);
    events->Poll();  // what the X server says about a new window
    // Hooks caused by those first events are forgotten, so a test sees just the calls its own
    // events made.
    watch->calls.clear();
  }
  // Queues the whole list before a single Poll, so the pump meets the events of a case together
  // and in order. SDL_PushEvent copies the event but wants a non-const pointer, hence the loop's
  // own copy.
  void Send(const std::vector<SDL_Event>& list) {
    for (SDL_Event e : list)
      SDL_PushEvent(&e);
    events->Poll();
  }

  engine::Engine engine;
  engine::Input* input = nullptr;
  engine::Audio* audio = nullptr;
  PauseWatch* watch = nullptr;
  // Declared after the engine and so destroyed before it, as the pump is built on a reference to
  // that engine.
  std::unique_ptr<engine::WindowEvents> events;
};

// One list of SDL events and the state expected after they have been polled. The last field has a
// default, so cases that never leave the screen can omit it.
struct AppEventCase {
  const char* name;
  std::vector<SDL_Event> events;
  bool quits;
  bool fullscreen;
  std::vector<bool> pauses;  // the engine's pause hooks, in order
  bool background = false;   // the last of them said the app left the screen
};

// Pump already derives from ::testing::Test, so the parameter comes from the interface class;
// TestWithParam would add a second Test base.
class AppEvents : public Pump, public ::testing::WithParamInterface<AppEventCase> {};

TEST_P(AppEvents, BecomeEngineCalls) {
  const AppEventCase& c = GetParam();
  Send(c.events);
  EXPECT_EQ(engine.quitRequested(), c.quits);
  EXPECT_EQ(window->fullscreen(), c.fullscreen);
  EXPECT_EQ(watch->calls, c.pauses);
  EXPECT_EQ(watch->background, c.background);
  // The last hook decides: {true, false} means running again, {true} means still paused, and an
  // empty list means never paused.
  bool paused = !c.pauses.empty() && c.pauses.back();
  EXPECT_EQ(events->paused(), paused);
  // The mixer holds its channels once they have faded out (tests/audio).
  EXPECT_EQ(audio->paused(), paused) << "the audio pauses with the engine";
  // The Focus reason is expected for background pauses too, not just for lost focus.
  EXPECT_EQ(engine.frozenFor(engine::Engine::FreezeReason::Focus), paused)
      << "game time stands still while paused";
}

// Hooks are expected on a change between running and away, not per event. MinimisedThenFocus sends
// three events but expects {true, false}: minimising pauses, the lost focus adds nothing, the
// regained focus resumes. The names become part of the test names, so they must be unique and hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(
    Events, AppEvents,
    ::testing::Values(
        AppEventCase{"Quit", {Plain(SDL_QUIT)}, true, false, {}},
        AppEventCase{"CloseButton", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, true, false, {}},
        AppEventCase{"F11", {KeyDown(SDL_SCANCODE_F11)}, false, true, {}},
        AppEventCase{"F11Held",
                     {KeyDown(SDL_SCANCODE_F11), KeyDown(SDL_SCANCODE_F11, true)},
                     false,
                     true,
                     {}},
        AppEventCase{
            "F11Twice",
            {KeyDown(SDL_SCANCODE_F11), KeyUp(SDL_SCANCODE_F11), KeyDown(SDL_SCANCODE_F11)},
            false,
            false,
            {}},
        AppEventCase{"OtherKey", {KeyDown(SDL_SCANCODE_F10)}, false, false, {}},
        AppEventCase{"FocusLost", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, false, false, {true}},
        AppEventCase{
            "Minimised", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}, false, false, {true}, true},
        AppEventCase{
            "MinimisedThenFocus",
            {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
             WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
            false,
            false,
            {true, false},
            true},
        AppEventCase{
            "MinimisedThenRestored",
            {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
            false,
            false,
            {true, false},
            true},
        // Restored without the focus back: still away until the focus comes.
        AppEventCase{
            "FocusLostMinimisedRestored",
            {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
             WindowEvent(SDL_WINDOWEVENT_RESTORED)},
            false,
            false,
            {true},
            false},
        AppEventCase{
            "FocusLostMinimisedRestoredFocus",
            {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
             WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
            false,
            false,
            {true, false},
            true},
        AppEventCase{"HiddenThenShown",
                     {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
                     false,
                     false,
                     {true, false},
                     true},
        AppEventCase{
            "FocusLostTwice",
            {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
            false,
            false,
            {true}},
        AppEventCase{
            "FocusBack",
            {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
            false,
            false,
            {true, false}},
        AppEventCase{"FocusGainedWhileRunning",
                     {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                     false,
                     false,
                     {}},
        AppEventCase{
            "Background", {Plain(SDL_APP_WILLENTERBACKGROUND)}, false, false, {true}, true},
        AppEventCase{"BackgroundThenForeground",
                     {Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)},
                     false,
                     false,
                     {true, false},
                     true},
        AppEventCase{"BackgroundThenFocus",
                     {Plain(SDL_APP_WILLENTERBACKGROUND), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                      WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                     false,
                     false,
                     {true, false},
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pump, EventsReachTheOverlayAndTheGameInput) {
  // A is pressed and no key-up is ever sent for it, so the release seen at the end can only come
  // from the lost focus.
  Send({KeyDown(SDL_SCANCODE_A)});
  engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(input->GetKey(engine::Key::A));
  Send({KeyDown(SDL_SCANCODE_F3), KeyUp(SDL_SCANCODE_F3)});
  EXPECT_FALSE(events->overlay().overlayVisible()) << "off unless the run allows it (--dev)";
  events->overlay().AllowOverlay(true);
  Send({KeyDown(SDL_SCANCODE_F3), KeyUp(SDL_SCANCODE_F3)});
  EXPECT_TRUE(events->overlay().overlayVisible());
  Send({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(input->GetKey(engine::Key::A)) << "focus lost releases the keys";
}

TEST_F(RealWindow, PacerSyncsAtSixtyOrKeepsTheTargetRate) {
  // Xvfb's GL may not let the swap wait; the pacer then says so each time sync is asked.
  const bool canSync = SDL_GL_SetSwapInterval(1) == 0;
  // The probe above changed the swap interval; this puts it back to 0 so the first step starts
  // from a known state.
  SDL_GL_SetSwapInterval(0);
  // Two inputs, then two expected results. With a nonzero vSyncCount the target rate is ignored:
  // {1, 30} still gives 60, and a count of 2 still gives interval 1. With a count of 0 the target
  // passes through, -1 included.
  struct Step {
    int vSyncCount;
    int targetFrameRate;
    int swapInterval;
    int framesPerSecond;
  };
  // In turn on one pacer: each change reaches the driver, also back to an earlier one.
  const Step steps[] = {{1, -1, 1, 60}, {1, 30, 1, 60}, {0, 30, 0, 30},
                        {0, -1, 0, -1}, {2, 30, 1, 60}, {0, 120, 0, 120}};
  engine::FramePacer pacer;
  LogCapture log;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.vSyncCount << " " << s.targetFrameRate);
    engine::Time time;
    time.vSyncCount = s.vSyncCount;
    time.targetFrameRate = s.targetFrameRate;
    pacer.Apply(time);
    // Where the driver refuses to sync, the interval stays 0, while the reported rate is expected
    // to be the same either way.
    EXPECT_EQ(SDL_GL_GetSwapInterval(), canSync ? s.swapInterval : 0);
    EXPECT_EQ(pacer.framesPerSecond(), s.framesPerSecond);
  }
  // Three steps want interval 1, yet two lines are expected: the second step keeps the interval of
  // the first, and the fifth asks anew after it had gone back to 0.
  EXPECT_EQ(Logged(log, "vertical sync is not available"), canSync ? 0 : 2);
  EXPECT_GE(pacer.NextGap(), 0.0);
}

TEST_F(RealWindow, ScreenshotsAreSavedOnceWhenDueFromTheFinishedFrame) {
  engine::Engine engine;
  auto gl = engine::GlRenderer::Create(engine);
  ASSERT_NE(gl, nullptr);
  engine::GlRenderer& renderer = engine.AddSystem(std::move(gl));
  // WINDOW_SHOT_DIR overrides the temporary folder. Its "screenshots" subfolder is emptied first,
  // since leftovers would be counted as files written by the first step.
  const char* shotDir = std::getenv("WINDOW_SHOT_DIR");
  fs::path dir = (shotDir ? fs::path(shotDir) : fs::temp_directory_path()) / "screenshots";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A file where a folder should be: c.png cannot be written.
  fs::path blocker = dir.string() + "_blocker";
  // The temporary stream closes at the end of the statement, so the file is in place before any
  // screenshot is tried.
  std::ofstream(blocker) << "not a folder";
  // The due times are deliberately out of order here: c.png, third in the list, is due first.
  engine::Screenshots shots({{0.5, dir / "a.png"},
                             {1.0, dir / "b.png"},
                             {0.25, blocker / "c.png"},
                             {2.0, dir / "d.png"}});
  LogCapture log;
  struct Step {
    double now;
    std::vector<std::string> saved;  // the files this step wrote
  };
  // A time a hair under 0.5 already takes a.png, so rounding in summed frame times does not delay
  // a picture; 0.5 itself must not take it again. At 1.5 the overdue b.png is still saved. At 0.25
  // the attempt at c.png leaves nothing in the folder.
  const Step steps[] = {
      {0.0, {}}, {0.25, {}}, {0.5 - 1e-12, {"a.png"}}, {0.5, {}}, {1.5, {"b.png"}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    engine.RunFrame(1.0 / 60.0);
    // The frame is run and presented before TakeDue, so the picture comes from a finished frame.
    renderer.Present();
    shots.TakeDue(s.now, &renderer);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_GT(entry.file_size(), 1000u) << "a picture, not an empty file";
      written.push_back(entry.path().filename().string());
      fs::remove(entry.path());  // so a second save would show
    }
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, s.saved);
  }
  // Three more steps follow the failed attempt at 0.25, so a retry would show up as further lines.
  EXPECT_EQ(Logged(log, "c.png cannot be written"), 1) << "said once and dropped";
  EXPECT_FALSE(shots.empty()) << "d.png is still due";
  // Without a renderer the rest are dropped with a log line.
  shots.TakeDue(5, nullptr);
  // Time 5 is past the 2.0 of d.png, the last one left, so the list must now be empty although no
  // file was written.
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(Logged(log, "d.png skipped: nothing is drawn"), 1);
  EXPECT_FALSE(fs::exists(dir / "d.png"));
  fs::remove(blocker);
}

}  // namespace
