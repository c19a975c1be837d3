// "LEVEL n" on the main screen and the result panels, and the level bar's segments.
#include "game/match/game_play_controller.hpp"
#include "game/rewards/level_name.hpp"
#include "game/rewards/process_bar_level.hpp"
#include "reward_fixture.hpp"

namespace rewards_test {
namespace {

// The fixture's canvas, stored settings and frame helper are all these tests need; the
// level-complete panel is never built here, so its pointers stay null.
class LevelDisplay : public RewardFixture {};

TEST_F(LevelDisplay, TheNameShowsTheLevelJustPlayedOnAResultPanel) {
  struct Case {
    const char* name;
    int stored;
    bool mainMenu, lastLevel;
    const char* text;
  };
  // A win has already moved the stored level on, so a result panel shows one less: 4 reads LEVEL
  // 3. On the last level nothing is taken off, so 30 stays LEVEL 30. The main screen shows the
  // stored number as it is.
  const Case cases[] = {{"main screen, level 1", 1, true, false, "LEVEL 1"},
                        {"after winning level 3", 4, false, false, "LEVEL 3"},
                        {"after winning the last level", 30, false, true, "LEVEL 30"},
                        {"main screen on the last level", 30, true, true, "LEVEL 30"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ManagerData::Level(k.stored);
    auto& controller = Made("GamePlayController").AddComponent<game::GamePlayController>();
    // The controller's flag and the name's own fields must be set before the frame below, because
    // the text is read after that single frame.
    controller.isLastLevel = k.lastLevel;
    auto& text = Text("LevelName", canvas->transform());
    auto& name = text.gameObject().AddComponent<game::LevelName>();
    name.TextLevelName = &text;
    name.isMainMenu = k.mainMenu;
    engine.RunFrame(kFrame);
    EXPECT_EQ(text.text, k.text);
    Reset();
  }
}

TEST_F(LevelDisplay, TheBarMarksTheGroupOfFour) {
  // 'c' current, 'd' done, '.' as the scene left it.
  struct Case {
    int level;
    int segments;
    const char* look;
  };
  // The current segment is (level - 1) % 4 and those before it are done, however many segments
  // there are: level 8 gives index 3, so six segments read dddc and the last two keep their look.
  const Case cases[] = {{1, 4, "c..."}, {3, 4, "ddc."},   {4, 4, "dddc"},   {5, 4, "c..."},
                        {8, 4, "dddc"}, {8, 6, "dddc.."}, {6, 6, "dc...."}, {2, 2, "dc"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.level) + " with " + std::to_string(k.segments));
    ManagerData::Level(k.level);
    // Three different ids are enough to tell the sprites apart; no picture is loaded for them.
    engine::Sprite done{7}, current{8}, untouched{9};
    auto& holder = Rect("ProcessBarLevel", canvas->transform());
    // The holder sleeps while its sprites and list are filled, so the bar wakes with everything in
    // place.
    holder.gameObject().SetActive(false);
    auto& bar = holder.gameObject().AddComponent<game::ProcessBarLevel>();
    bar.barComplete = done;
    bar.barCurrent = current;
    std::vector<game::SegmentPulse*> pulses;
    for (int i = 0; i < k.segments; ++i) {
      auto& image =
          Rect("Segment", holder.transform()).gameObject().AddComponent<engine::ui::Image>();
      image.sprite = untouched;
      pulses.push_back(&image.gameObject().AddComponent<game::SegmentPulse>());
      // Each pulse starts switched off, so one found running was started by the bar.
      pulses.back()->SetEnabled(false);
      bar.ListLevelBar.push_back(&image);
    }
    holder.gameObject().SetActive(true);
    engine.RunFrame(kFrame);
    std::string look;
    for (int i = 0; i < k.segments; ++i) {
      engine::Sprite s = bar.ListLevelBar[i]->sprite;
      look += s == current ? 'c' : s == done ? 'd' : '.';
      EXPECT_EQ(pulses[i]->enabled(), s == current) << "segment " << i + 1;
    }
    EXPECT_EQ(look, k.look);
    Reset();
  }
}

}  // namespace
}  // namespace rewards_test
