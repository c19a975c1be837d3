// The pause panel of "MainMenu": a dim screen that takes every tap, a panel with resume,
// the three setting toggles, quit and the controls, and a small pause button in the top
// left corner while a match plays.
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/flow/submit_button.hpp"
#include "scenes/controls_help.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Vector2;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kTopLeft{0, 1};
constexpr Color kDim = Color::FromBytes(10, 10, 30, 170);
constexpr Color kPanelColor = Color::FromBytes(70, 60, 150, 240);
constexpr Color kResumeColor = Color::FromBytes(90, 210, 120);
constexpr Color kQuitColor = Color::FromBytes(240, 90, 90);
constexpr Color kPauseButtonColor = Color::FromBytes(20, 20, 40, 150);
constexpr Color kWhite = Color::FromBytes(255, 255, 255);
// Low enough to fit a landscape window, whose canvas is about 1080 units high.
constexpr Vector2 kPanelSize{900, 1000};
constexpr Vector2 kTitlePosition{0, -95};
constexpr Vector2 kTitleSize{800, 150};
constexpr float kTitleFont = 100;
constexpr Vector2 kButtonSize{560, 150};
constexpr float kButtonFont = 68;
constexpr Vector2 kResumePosition{0, 215};
constexpr Vector2 kQuitPosition{0, -135};
constexpr float kTogglesY = 40;
constexpr float kToggleStep = 210;
// The toggles' row with its gaps: the panel closes up by this much without them.
constexpr float kTogglesRow = 170;
constexpr Vector2 kHelpPosition{0, -345};
constexpr Vector2 kHelpSize{860, 200};
constexpr float kHelpFont = 42;
constexpr Vector2 kPauseButtonPosition{100, -100};
constexpr Vector2 kPauseButtonSize{120, 120};
constexpr Vector2 kPauseBarSize{22, 64};
constexpr float kPauseBarGap = 18;

// Closes up the panel when it shows without its toggles (opened from the menu): the rows
// above them move down, the rows below move up and the panel loses the row's height.
class PauseRows : public engine::Component {
 public:
  struct Row {
    engine::ui::RectTransform* rect;
    float side;  // +1 above the toggles, -1 below
  };
  engine::GameObject* toggles = nullptr;
  engine::ui::RectTransform* panel = nullptr;
  std::vector<Row> rows;

  void Awake() override { runWhileFrozen = true; }
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    const bool shown = toggles && toggles->activeSelf();
    if (fitted_ && shown == withToggles_) return;
    const float shift = shown ? 0 : kTogglesRow * 0.5f;
    if (panel) panel->SetSize({kPanelSize.x, kPanelSize.y - 2 * shift});
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i >= homes_.size()) homes_.push_back(rows[i].rect->anchoredPosition());
      rows[i].rect->SetAnchoredPosition(homes_[i] - Vector2{0, rows[i].side * shift});
    }
    fitted_ = true;
    withToggles_ = shown;
  }

  std::vector<Vector2> homes_;  // the rows' places with the toggles
  bool fitted_ = false;
  bool withToggles_ = true;
};

// Makes a centred button from the panel sprite with a label over its whole face. Pass label to
// receive the text component when the wording has to change later, as BuildPauseMenu does for
// quit.
engine::ui::Button& PanelButton(engine::Engine& e, const GameAssets& assets,
                                engine::Transform& parent, const char* name, const char* text,
                                Vector2 position, Color color, engine::ui::Text** label = nullptr) {
  auto& image =
      flow_ui::Picture(e, parent, name, assets.art.panel, kCentre, position, kButtonSize, color);
  auto& button = image.gameObject().AddComponent<engine::ui::Button>();
  auto& text_ =
      flow_ui::Label(e, image.transform(), text, kCentre, {0, 0}, kButtonSize, kButtonFont, kWhite);
  if (label) *label = &text_;
  return button;
}

// The toggles side by side, opaque: the panel shows them all at once.
void PlaceToggles(const std::vector<game::SettingsMenuItems*>& items) {
  // Centres the row on x = 0: three toggles start at -210 and stand at -210, 0 and 210.
  const float first = -kToggleStep * (static_cast<float>(items.size()) - 1) / 2;
  for (size_t i = 0; i < items.size(); ++i) {
    auto* rect = items[i]->GetComponent<engine::ui::RectTransform>();
    if (rect) rect->SetAnchoredPosition({first + kToggleStep * static_cast<float>(i), kTogglesY});
    // The toggles are built folded and transparent for the settings menu, so they would be
    // invisible here without this.
    if (items[i]->img) items[i]->img->color.a = 1;
  }
}

// The listener keeps a reference to menu, so menu must live as long as the button; here the button
// is a child of the object that carries the menu. It starts hidden and is handed back for the menu
// to show.
engine::GameObject& PauseButton(engine::Engine& e, engine::Transform& parent,
                                game::PauseMenu& menu) {
  auto& back = flow_ui::Picture(e, parent, "ButtonPause", {}, kTopLeft, kPauseButtonPosition,
                                kPauseButtonSize, kPauseButtonColor);
  // Two bars at x = -18 and 18, each 22 wide, leave a 14 unit gap between them. They ignore taps
  // so that a press on a bar still reaches the button behind.
  for (float side : {-1.0f, 1.0f}) {
    flow_ui::Picture(e, back.transform(), "Bar", {}, kCentre, {side * kPauseBarGap, 0},
                     kPauseBarSize, kWhite)
        .raycastTarget = false;
  }
  back.gameObject().AddComponent<engine::ui::Button>().onClick.AddListener(
      [&menu] { menu.Open(); });
  back.gameObject().SetActive(false);
  return back.gameObject();
}

}  // namespace

void BuildPauseMenu(engine::Engine& e, const GameAssets& assets) {
  engine::GameObject* canvas = e.Find("Canvas");
  if (!canvas || !canvas->GetComponent<engine::ui::RectTransform>()) {
    engine::Log("BuildPauseMenu: no canvas; no pause panel");
    return;
  }
  auto& root = UiFill(e, "PauseMenu", canvas->transform());
  auto& menu = root.gameObject().AddComponent<game::PauseMenu>();
  menu.ButtonPause = &PauseButton(e, root.transform(), menu);

  auto& screen = UiFill(e, "PausePanel", root.transform());
  auto& dim = screen.gameObject().AddComponent<engine::ui::Image>();
  dim.color = kDim;
  dim.raycastTarget = true;  // nothing under the panel takes a tap
  auto& panel = flow_ui::Picture(e, screen.transform(), "Panel", assets.art.panel, kCentre, {},
                                 kPanelSize, kPanelColor);
  flow_ui::Label(e, panel.transform(), "PAUSED", kTop, kTitlePosition, kTitleSize, kTitleFont,
                 kWhite);
  engine::ui::Button& resume = PanelButton(e, assets, panel.transform(), "ButtonResume", "RESUME",
                                           kResumePosition, kResumeColor);
  resume.onClick.AddListener([&menu] { menu.Close(); });
  // Enter, Space and A resume: the panel's default button, pressed while the game stands.
  resume.gameObject().AddComponent<game::SubmitButton>().runWhileFrozen = true;
  auto& settings = UiFill(e, "PauseSettings", panel.transform());
  PlaceToggles(BuildSettingToggles(e, assets, settings.transform()));
  menu.Settings = &settings.gameObject();
  engine::ui::Button& quit =
      PanelButton(e, assets, panel.transform(), "ButtonQuit", game::PauseMenu::kQuitMatch,
                  kQuitPosition, kQuitColor, &menu.QuitLabel);
  quit.onClick.AddListener([&menu] { menu.Quit(); });
  engine::ui::Text& help =
      BuildControlsHelp(e, panel.transform(), kCentre, kHelpPosition, kHelpSize, kHelpFont);
  auto& rows = screen.gameObject().AddComponent<PauseRows>();
  rows.toggles = &settings.gameObject();
  rows.panel = panel.GetComponent<engine::ui::RectTransform>();
  rows.rows = {{resume.GetComponent<engine::ui::RectTransform>(), 1},
               {quit.GetComponent<engine::ui::RectTransform>(), -1},
               {help.GetComponent<engine::ui::RectTransform>(), -1}};
  screen.gameObject().SetActive(false);
  menu.PausePanel = &screen.gameObject();
}

}  // namespace scenes
