// The rating prompt: when the panel opens over a player's levels and replays, what the
// stars show, and where the rate and close buttons leave the stored settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app_identity.hpp"
#include "engine/ui/button.hpp"
#include "game/services/rate_controller.hpp"
#include "game/shared/attention_pulse.hpp"
#include "game/state/manager_data.hpp"
#include "services/analytics_fixture.hpp"

namespace {

using game::ManagerData;

constexpr double kFrame = 1.0 / 60.0;

// Both ends are included: Range(1, 3) gives 1, 2, 3. A first above last gives an empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n)
    out.push_back(n);
  return out;
}

// Builds the prompt by hand instead of loading a scene. Make wires a controller to a panel, frames
// let its start-up check run, and the outcome is read from the panel, the stored settings, and the
// events and log lines the base fixture collects.
class RatePrompt : public services_test::AnalyticsFixture {
 protected:
  void SetUp() override {
    AnalyticsFixture::SetUp();
    MakeController(true);
    // Drops the events of the controller's own start-up, so that counts and index 0 refer to the
    // prompt's events.
    sent.clear();
  }

  // The panel as the scene lays it out: content, five stars each with two children that
  // show it chosen, the rate button with its pulse and its press bound, hidden.
  game::RateController& Make() {
    auto& panel = engine.CreateObject("RatePanel");
    auto& content = engine.CreateObject("Content", &panel.transform());
    // The controller sits on an object of its own, outside the panel, so it keeps running while
    // the panel is hidden and must be destroyed separately.
    auto& rate = engine.CreateObject("RateController").AddComponent<game::RateController>();
    for (int star = 1; star <= 5; ++star) {
      auto& o = engine.CreateObject("ButtonStar" + std::to_string(star), &content.transform());
      engine.CreateObject("Chosen", &o.transform()).SetActive(false);
      engine.CreateObject("Glow", &o.transform()).SetActive(false);
      // Pushed in order, so star n is starButton[n - 1].
      rate.starButton.push_back(&o.AddComponent<engine::ui::Button>());
    }
    auto& rateButton = engine.CreateObject("ButtonRate", &content.transform());
    rate.btnRate = &rateButton.AddComponent<engine::ui::Button>();
    rate.btnRate->interactable = false;
    // The listener holds a reference to the controller, so the button must not be pressed once the
    // controller is destroyed.
    rate.btnRate->onClick.AddListener([&rate] { rate.RateInApp(); });
    rate.btnRateAnim = rate.btnRate;
    rate.animRate = &rateButton.AddComponent<game::AttentionPulse>();
    rate.animRate->target = &rateButton.transform();
    rate.animRate->SetEnabled(false);
    rate.RatePanel = &panel;
    rate.Content = &content;
    // Hidden before any frame runs, because the check that may open it comes in the first frame.
    panel.SetActive(false);
    return rate;
  }

  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      engine.RunFrame(kFrame);
  }

  // One start of the scene per entry, at that stored level, each with a new controller
  // and panel; the levels at which the panel opened. Each opened panel is left by the
  // close button, as a player who does not rate.
  std::vector<int> Checks(const std::vector<int>& levels) {
    std::vector<int> opened;
    for (int level : levels) {
      // The level is stored before the controller exists, since the check in its first frame reads
      // it.
      ManagerData::Level(level);
      game::RateController& rate = Make();
      Run(kFrame);
      if (rate.RatePanel->activeSelf()) {
        opened.push_back(level);
        rate.CloseRatePanel();
        // Longer than the closing animation, so the panel is fully closed before it is destroyed.
        Run(0.3);
      }
      engine.Destroy(*rate.RatePanel);
      engine.Destroy(rate.gameObject());
      // One frame lets the destruction go through before the next pair is made.
      Run(kFrame);
    }
    return opened;
  }

  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& s : sent)
      n += s.name == name;
    return n;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : logLines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Reads x alone.
  static float Scale(engine::GameObject& o) { return o.transform().localScale().x; }
};

struct RuleCase {
  const char* name;
  float startLevel;  // stored "levelStartShowRate"; < 0 keeps the default
  float interval;    // stored "levelIntervalRate"; < 0 keeps the default
  std::vector<int> levels;
  std::vector<int> opened;
};

TEST_F(RatePrompt, OpensFirstAtTheStartLevelThenEveryIntervalOfChecks) {
  // Fourteen checks in all, at levels 1, 2 and then twelve times 3. The panel opens at the 3rd
  // check and again ten checks later at the 13th, which gives {3, 3}.
  std::vector<int> replays(12, 3);
  replays.insert(replays.begin(), {1, 2});
  // The gap is counted in checks, not levels. By default the first opening is at level 3 and the
  // next ones follow ten checks apart. The first opening needs a check at exactly the start level:
  // a player whose checks begin at 5, or at 4 with the start lowered to 2, never sees the panel.
  // An interval of 2.5 is never met because the count moves in whole steps.
  const RuleCase cases[] = {
      {"defaults, one check a level", -1, -1, Range(1, 35), {3, 13, 23, 33}},
      {"replays of level 3 count as checks", -1, -1, replays, {3, 3}},
      {"first check above the start level", -1, -1, Range(5, 60), {}},
      {"start level lowered under a player already past it", 2, -1, Range(4, 40), {}},
      {"remote values: start 2, every 4th check", 2, 4, Range(1, 15), {2, 6, 10, 14}},
      {"interval 1: every check once eligible", -1, 1, Range(1, 6), {3, 4, 5, 6}},
      {"interval 0: the count never meets it", -1, 0, Range(1, 40), {3}},
      {"fractional interval never equals a count", -1, 2.5f, Range(1, 30), {3}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs empty settings, or the count and flags of the previous one would shift its
    // openings. The shared instance is a plain pointer into prefs, so it has to be set again after
    // each reopening.
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    if (c.startLevel >= 0) ManagerData::LevelStartShowRate(c.startLevel);
    if (c.interval >= 0) ManagerData::levelIntervalRate(c.interval);
    EXPECT_EQ(Checks(c.levels), c.opened);
    // The flag turns 1 with the first opening and stays so; closing the panel does not count as
    // rating.
    EXPECT_EQ(ManagerData::CanRate(), c.opened.empty() ? 0 : 1);
    EXPECT_EQ(ManagerData::CheckRated(), 0);
  }
}

TEST_F(RatePrompt, ChecksRunOnceAtEachSceneStart) {
  ManagerData::Level(3);
  game::RateController& rate = Make();
  EXPECT_FALSE(rate.RatePanel->activeSelf());
  Run(kFrame);
  EXPECT_TRUE(rate.RatePanel->activeSelf());
  EXPECT_EQ(ManagerData::CanRate(), 1);
  Run(1);
  // Opening leaves the count at 0, so a check repeated during these 60 frames would show up as a
  // higher number.
  EXPECT_EQ(ManagerData::CountGapLevelRate(), 0) << "no further check inside the scene";
}

TEST_F(RatePrompt, RatingEndsThePromptsForGood) {
  ASSERT_EQ(Checks({1, 2}), std::vector<int>{});
  ManagerData::Level(3);
  game::RateController& rate = Make();
  Run(kFrame);
  ASSERT_TRUE(rate.RatePanel->activeSelf());
  // Two stars are enough: a low rating goes to the store link and ends the prompts just as a high
  // one does.
  rate.RateApplication(2);
  rate.btnRate->Press();
  EXPECT_FALSE(rate.RatePanel->activeSelf()) << "hidden at once, no tween";
  EXPECT_EQ(ManagerData::CheckRated(), 1);
  EXPECT_TRUE(Logged("market://details?id=" + std::string(engine::kAppIdentifier)));
  ASSERT_EQ(Count("rate_submit"), 1);
  // The last event is read, because rate_show was sent earlier when the panel opened.
  EXPECT_EQ(Param(sent.size() - 1, "rate_star"), "2");
  // Taken after the rating, then compared after 57 more checks at levels 4 to 60.
  int count = ManagerData::CountGapLevelRate();
  EXPECT_EQ(Checks(Range(4, 60)), std::vector<int>{});
  EXPECT_EQ(ManagerData::CountGapLevelRate(), count) << "a rated player's checks count nothing";
}

TEST_F(RatePrompt, TheRateButtonDoesNothingBeforeAStarIsChosen) {
  game::RateController& rate = Make();
  // Opened directly, so neither the stored level nor the count of checks matters here.
  rate.OpenRatePanel();
  rate.btnRate->Press();
  EXPECT_TRUE(rate.RatePanel->activeSelf());
  EXPECT_EQ(ManagerData::CheckRated(), 0);
  EXPECT_FALSE(Logged("market://"));
  EXPECT_EQ(Count("rate_submit"), 0);
}

TEST_F(RatePrompt, OpensWithAPopAndClosesByShrinking) {
  game::RateController& rate = Make();
  engine::GameObject& content = *rate.Content;
  rate.OpenRatePanel();
  // No frame has run yet, so the call itself must set the small starting size.
  EXPECT_FLOAT_EQ(Scale(content), 0.7f);
  EXPECT_TRUE(rate.RatePanel->activeSelf());
  ASSERT_EQ(Count("rate_show"), 1);
  EXPECT_EQ(Param(0, "rate_position"), "Main Menu");
  Run(0.2);
  // The pop overshoots: 0.7 at the start, about 1.07 after 0.2 s, and exactly 1 by 0.35 s.
  EXPECT_NEAR(Scale(content), 1.07f, 0.01f);
  Run(0.15);
  EXPECT_FLOAT_EQ(Scale(content), 1);

  rate.CloseRatePanel();
  // The event is sent by the call itself, before the shrinking has begun to play.
  EXPECT_EQ(Count("rate_notNow"), 1);
  Run(0.1);
  EXPECT_TRUE(rate.RatePanel->activeSelf()) << "still shrinking";
  EXPECT_LT(Scale(content), 1);
  EXPECT_GT(Scale(content), 0);
  // Brings the closing to 0.25 s in all, by which time the panel must be hidden.
  Run(0.15);
  EXPECT_FALSE(rate.RatePanel->activeSelf());
  EXPECT_EQ(ManagerData::CheckRated(), 0);
}

TEST_F(RatePrompt, StarsShowTheChoiceAndThePulseRunsUnderFive) {
  game::RateController& rate = Make();
  rate.OpenRatePanel();
  Run(0.4);
  engine::GameObject& button = rate.btnRate->gameObject();
  // In this order, so a later choice has to hide what an earlier one showed.
  for (int choice : {3, 5, 1, 4, 5}) {
    SCOPED_TRACE(choice);
    rate.RateApplication(choice);
    for (int star = 1; star <= 5; ++star) {
      for (engine::Transform* child : rate.starButton[star - 1]->transform().children())
        EXPECT_EQ(child->gameObject().activeSelf(), star <= choice) << "star " << star;
    }
    EXPECT_EQ(rate.rateValue, choice);
    EXPECT_TRUE(rate.btnRate->interactable);
    EXPECT_EQ(rate.animRate->enabled(), choice < 5);
    Run(0.3);
    if (choice < 5) {
      EXPECT_GT(Scale(button), 1.0f) << "the pulse grows the button";
    } else {
      // The pulse was cut off at some larger size, so stopping it must also put the scale back to
      // 1.
      EXPECT_FLOAT_EQ(Scale(button), 1.0f) << "five stars: the button rests at its size";
    }
  }
}

}  // namespace
