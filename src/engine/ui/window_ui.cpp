/*
 * Runs the ImGui developer overlay on the game's window and routes typing to the focused input
 * field. HandleEvent returns true for events it takes: the F3 switch, input ImGui wants while the
 * overlay shows, and typing for a field. Draw times each frame, hidden or not, and when visible
 * builds the developer window and the tool panels registered with UiSystem. State is shared by
 * these calls and by the trace listener, which fills the trace between draws.
 */
#include "engine/ui/window_ui.hpp"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
namespace {

// The shading language of the window's context: GLSL ES 3.00 on WebGL2.
#ifdef __EMSCRIPTEN__
constexpr const char* kGlslVersion = "#version 300 es";
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif

constexpr size_t kTraceLines = 200;
// At 60 frames a second this covers two seconds.
constexpr size_t kFrameHistory = 120;

// The panel widgets over ImGui.
class ImGuiDevUi final : public DevUi {
 public:
  void Text(std::string_view text) override {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
  }
  // Labels are copied because ImGui wants a terminated C string, which a view need not be; Text
  // passes both ends instead and needs no copy.
  bool Button(std::string_view label) override { return ImGui::Button(std::string(label).c_str()); }
  bool Checkbox(std::string_view label, bool& value) override {
    return ImGui::Checkbox(std::string(label).c_str(), &value);
  }
  bool InputInt(std::string_view label, int& value) override {
    return ImGui::InputInt(std::string(label).c_str(), &value);
  }
  bool InputText(std::string_view label, std::string& value) override {
    return ImGui::InputText(std::string(label).c_str(), &value);
  }
  bool SliderFloat(std::string_view label, float& value, float min, float max) override {
    return ImGui::SliderFloat(std::string(label).c_str(), &value, min, max);
  }
  void SameLine() override { ImGui::SameLine(); }
  void Separator() override { ImGui::Separator(); }
};

bool IsMouse(const SDL_Event& e) {
  return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL;
}
// Releases always reach the game, so nothing stays held down behind the overlay.
bool IsKeyboard(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT;
}

}  // namespace

struct WindowUi::State {
  Engine& engine;
  bool ready = false;
  bool allowed = false;
  // True only while ready and allowed both are; SetOverlayVisible and AllowOverlay keep it so.
  bool visible = false;
  std::deque<std::string> trace;
  std::array<float, kFrameHistory> frameMs{};
  size_t frameAt = 0;
  std::chrono::steady_clock::time_point lastDraw = std::chrono::steady_clock::now();
  ImGuiDevUi widgets;

  explicit State(Engine& e) : engine(e) {}
};

WindowUi::WindowUi(Engine& engine, SDL_Window* window, void* glContext)
    : state_(std::make_unique<State>(engine)) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
  ImGui::StyleColorsDark();
  // The renderer backend is not tried if the platform backend fails. When ready stays false the
  // overlay cannot be shown, but typing still reaches input fields.
  state_->ready =
      ImGui_ImplSDL2_InitForOpenGL(window, glContext) && ImGui_ImplOpenGL3_Init(kGlslVersion);
  if (!state_->ready) Log("developer overlay: ImGui could not start on this window");
  // The listener keeps this plain pointer, so the destructor has to remove the listener before
  // state_ goes.
  State* s = state_.get();
  Trace::SetListener([s](const json::Value& line) {
    s->trace.push_back(line.Dump());
    if (s->trace.size() > kTraceLines) s->trace.pop_front();
  });
}

WindowUi::~WindowUi() {
  Trace::SetListener(nullptr);
  if (state_->ready) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
}

bool WindowUi::overlayVisible() const {
  return state_->visible;
}

void WindowUi::SetOverlayVisible(bool visible) {
  state_->visible = visible && state_->ready && state_->allowed;
}

void WindowUi::AllowOverlay(bool allowed) {
  state_->allowed = allowed;
  // Allowing the overlay again later does not bring it back by itself.
  if (!allowed) state_->visible = false;
}

bool WindowUi::HandleEvent(const SDL_Event& event) {
  if (state_->ready) ImGui_ImplSDL2_ProcessEvent(&event);
  // Key repeats are ignored, so holding F3 switches the overlay once.
  if (state_->allowed && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 &&
      !event.key.repeat) {
    SetOverlayVisible(!state_->visible);
    return true;
  }
  if (state_->visible) {
    const ImGuiIO& io = ImGui::GetIO();
    if ((io.WantCaptureMouse && IsMouse(event)) || (io.WantCaptureKeyboard && IsKeyboard(event))) {
      return true;
    }
  }
  UiSystem* ui = UiSystem::Of(state_->engine);
  Input* input = Input::Of(state_->engine);
  if (!ui || !input || !ui->focusedField()) return false;
  // Typing goes through Input like every key, and reaches the field at the next frame.
  if (event.type == SDL_TEXTINPUT) {
    input->PushText(event.text.text);
    return true;
  }
  if (event.type == SDL_KEYDOWN) {
    SDL_Keycode k = event.key.keysym.sym;
    if (k == SDLK_BACKSPACE) input->PushEditKey(TextEdit::Kind::Backspace);
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) input->PushEditKey(TextEdit::Kind::Submit);
    return true;  // typing does not steer the character
  }
  // Key releases get here even with a field focused, so a key held since before the focus is still
  // let go in the game.
  return false;
}

void WindowUi::Draw() {
  State& s = *state_;
  auto now = std::chrono::steady_clock::now();
  float ms = std::chrono::duration<float, std::milli>(now - s.lastDraw).count();
  s.lastDraw = now;
  // The counter runs on and the remainder picks the slot: index 125 overwrites slot 5. Recording
  // before the visibility test means the history is already there when the overlay opens.
  s.frameMs[s.frameAt++ % kFrameHistory] = ms;
  if (!s.visible || !s.ready) return;

  // The backends go first because ImGui::NewFrame relies on the window size and time they supply.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({340, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Developer (F3)")) {
    // Before 120 frames have passed only the first n slots are filled, so averaging those keeps
    // the zeros out. An average of 20 ms shows as 50 fps.
    const size_t n = std::min(s.frameAt, kFrameHistory);
    float sum = 0;
    for (size_t i = 0; i < n; ++i)
      sum += s.frameMs[i];
    float average = n ? sum / static_cast<float>(n) : 0;
    ImGui::Text("frame %.2f ms, %.0f fps (last %zu frames)", average,
                average > 0 ? 1000.0f / average : 0.0f, n);
    // The offset is the slot written next, which holds the oldest time once the ring is full, so
    // the plot runs from old to new.
    ImGui::PlotLines("##frames", s.frameMs.data(), static_cast<int>(kFrameHistory),
                     static_cast<int>(s.frameAt % kFrameHistory), nullptr, 0, 50, {0, 40});
    ImGui::Text("game time %.2f s, frame %lld", s.engine.time().time,
                static_cast<long long>(s.engine.time().frameCount));
    ImGui::Text("objects %zu", s.engine.objects().size());
    if (UiSystem* ui = UiSystem::Of(s.engine)) {
      ImGui::Text("UI graphics drawn %d, pointer over UI: %s", ui->graphicsDrawn(),
                  ui->IsPointerOverUi() ? "yes" : "no");
    }
    ImGui::Separator();
    ImGui::TextUnformatted("trace");
    if (ImGui::BeginChild("trace", {0, 0}, true)) {
      // Printed through %s because a trace line may contain percent signs.
      for (const std::string& line : s.trace)
        ImGui::TextWrapped("%s", line.c_str());
      // Follows new lines only when already at the bottom, so a reader who scrolled back keeps
      // their place.
      if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
  }
  // ImGui needs End even when Begin returned false, as for a collapsed window.
  ImGui::End();
  if (UiSystem* ui = UiSystem::Of(s.engine)) {
    std::vector<DevPanels::Entry> panels = ui->devPanels().entries();  // a panel may remove one
    // The window ends at 8 + 420 = 428, and 8 more is the gap; further panels start at 476, 516
    // and so on.
    float y = 436;  // tool panels start below the developer window
    for (const DevPanels::Entry& panel : panels) {
      ImGui::SetNextWindowPos({8, y}, ImGuiCond_FirstUseEver);
      // A height of 0 lets ImGui fit the panel to its content.
      ImGui::SetNextWindowSize({340, 0}, ImGuiCond_FirstUseEver);
      y += 40;
      if (ImGui::Begin(panel.title.c_str())) panel.draw(s.widgets);
      ImGui::End();
    }
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::ui
