// The menu's two panels in a real window (run under xvfb-run): the rating panel with
// four stars chosen, and the tester's panel opened with F2 with a level typed and two
// opponents picked. Saves rate_panel_stars.png and test_panel_open.png.
#include <string>

#include "engine/ui/toggle.hpp"
#include "support/gl_window_session.hpp"

namespace {

class PanelWindow : public test_support::GlWindowSession {
 protected:
  void Start(int level) {
    app::RunOptions options;
    options.seed = 12;
    options.level = level;
    options.tapAt = -1;
    options.adsOff = true;
    options.dev = true;  // F2 opens the tester's panel
    StartSession(options);
  }
  void Shot(const std::string& name) { GlWindowSession::Shot(name, "PANEL_SHOT_DIR"); }
  engine::Input& input() { return *engine::Input::Of(session->engine()); }
  // A tap, then two frames for what it opens.
  void Tap(const std::string& name) {
    GlWindowSession::Tap(name);
    Run(kFrame);
  }
};

TEST_F(PanelWindow, RatingPanelWithFourStarsChosen) {
  Start(3);
  Run(0.8);
  ASSERT_TRUE(session->engine().Find("RatePanel")) << "opens at level 3";
  Tap("ButtonStar4");
  Run(0.3);
  Shot("rate_panel_stars.png");
}

TEST_F(PanelWindow, TestPanelOpenedWithF2) {
  Start(2);
  Run(0.8);
  input().PushKey(engine::Key::F2, true);
  Run(kFrame);
  input().PushKey(engine::Key::F2, false);
  Run(kFrame);
  ASSERT_TRUE(session->engine().Find("ToolTestPanel"));
  Tap("InputLevel");
  input().PushText("12");
  Run(kFrame);
  Tap("PickerCommon3");
  Tap("PickerLegend2");
  Run(0.2);
  Shot("test_panel_open.png");
}

}  // namespace
