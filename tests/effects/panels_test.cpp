/*
 * Checks the panel fade, the frame rate counter and the turning glow, first alone and then, for
 * the counter, in a real scene. The fade, counter and glow tests add single components to the
 * canvas of the shared fixture and step game time by fixed frames. The scene tests start a whole
 * headless app session in a temporary data folder and look the counter up among the engine's
 * objects. There the run options decide whether it is shown at first, and the overlay's switch can
 * change that later.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/session.hpp"
#include "effects_fixture.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "game/effects/fade_effect.hpp"
#include "game/effects/frame_counter.hpp"
#include "game/effects/glow_effect.hpp"
#include "game/match/game_play_controller.hpp"
#include "scenes/effects_overlay.hpp"
#include "scenes/main_menu_scene.hpp"

namespace effectstest {
namespace {

class Fades : public EffectsFixture {
 protected:
  game::FadeEffect& Panel(bool fadeIn) {
    engine::Engine::BuildScope scope(engine);
    engine::GameObject& panel = Rect("Panel").gameObject();
    // Hidden before the fade is added, so the fade does not wake until a test shows the panel, by
    // which time its group, direction and amount are set.
    panel.SetActive(false);
    auto& fade = panel.AddComponent<game::FadeEffect>();
    fade.fadePanel = &panel.AddComponent<engine::ui::CanvasGroup>();
    fade.isFadeIn = fadeIn;
    fade.fadeInAmount = 1;
    return fade;
  }
};

// Each showing of the panel runs its fade from the start: fade in 0.7 -> amount over
// 3 s, fade out 0 -> 0.55 over 0.7 s.
TEST_F(Fades, EachShowingRestartsTheFade) {
  const struct {
    bool fadeIn;
    float from, to;
    double seconds;
  } cases[] = {{true, 0.7f, 1, 3}, {false, 0, 0.55f, 0.7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fadeIn ? "fade in" : "fade out");
    game::FadeEffect& fade = Panel(c.fadeIn);
    engine::ui::CanvasGroup& group = *fade.fadePanel;
    for (int showing = 0; showing < 2; ++showing) {
      fade.gameObject().SetActive(true);
      // No frame has run since the panel was shown: the start value has to be set by the
      // activation itself, or the panel would flash at its old alpha.
      EXPECT_FLOAT_EQ(group.alpha, c.from);
      RunFor(c.seconds / 2);
      EXPECT_GT(group.alpha, std::min(c.from, c.to));
      EXPECT_LT(group.alpha, std::max(c.from, c.to));
      RunFor(c.seconds / 2 + kSlack);
      EXPECT_FLOAT_EQ(group.alpha, c.to);
      fade.gameObject().SetActive(false);
    }
    // Shown again half way through: the old fade does not pull against the new one.
    fade.gameObject().SetActive(true);
    // The old fade has half its time left here, 1.5 s of the 3 s fade in. Hiding and showing
    // happen with no frame between, so the restart cannot count on a frame passing while the panel
    // is hidden.
    RunFor(c.seconds / 2);
    fade.gameObject().SetActive(false);
    fade.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(group.alpha, c.from);
    RunFor(c.seconds + kSlack);
    EXPECT_FLOAT_EQ(group.alpha, c.to);
  }
}

TEST(FrameRateText, RoundsToTheNearestWithHalvesToEven) {
  // The halves are 119 / 2 = 59.5, which gives 60, 117 / 2 = 58.5, which gives 58, and 121 / 2 =
  // 60.5, which gives 60. Rounding halves up would give 59 and 61 for the last two. 61 / 1.02 is
  // about 59.8 and is plain rounding.
  const struct {
    int frames;
    float seconds;
    const char* text;
  } cases[] = {{119, 2, "60 FPS"},    {117, 2, "58 FPS"}, {60, 1, "60 FPS"},
               {61, 1.02f, "60 FPS"}, {30, 1, "30 FPS"},  {121, 2, "60 FPS"}};
  for (const auto& c : cases) {
    EXPECT_EQ(game::TestFPS::RateText(c.frames, c.seconds), c.text)
        << c.frames << " frames in " << c.seconds << " s";
  }
}

class FrameRate : public EffectsFixture {};

TEST_F(FrameRate, CapsAtSixtyAndShowsTheRateEachSecond) {
  RectTransform& rect = Rect("TestFPS");
  auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
  auto& fps = rect.gameObject().AddComponent<game::TestFPS>();
  fps.FpsText = &label;
  Frame();
  EXPECT_EQ(engine.time().vSyncCount, 0);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  // Nothing is written until a first polling window has filled.
  EXPECT_EQ(label.text, "");
  RunFor(1.0 + kSlack);
  EXPECT_EQ(label.text, "60 FPS");
  EXPECT_LT(fps.time_, fps.pollingTime) << "the remainder carries into the next window";
}

TEST_F(FrameRate, GlowTurnsThirtySixDegreesASecondForEver) {
  engine::GameObject& glow = Rect("Glow").gameObject();
  glow.AddComponent<game::GlowEffect>();
  Frame();
  double start = Now();
  RunUntil(start + 2.5);
  // 36 degrees times 2.5 s is 90. After 12.5 s it is 450, which reads as 90 again. One frame turns
  // the glow 0.6 degrees, so the tolerance covers two frames of lateness.
  EXPECT_NEAR(glow.transform().localEulerAngles().z, 90, 1.5);
  RunUntil(start + 12.5);
  EXPECT_NEAR(glow.transform().localEulerAngles().z, 90, 1.5) << "one turn later";
}

// The match scene of a run: the counter is hidden unless the run asks for it, and the
// overlay's switch shows it in the scene built now and in the scenes after.
class MatchScene : public ::testing::Test {
 protected:
  void TearDown() override {
    // The session was given dir as its data folder, so it is torn down before the folder is
    // removed.
    session.reset();
    std::filesystem::remove_all(dir);
  }
  void Start(bool fps) {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 5;
    options.scene = scenes::kMainMenuScene;
    options.fps = fps;
    // Emptied so that nothing an earlier start saved can affect this one.
    std::filesystem::remove_all(dir);
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    session->engine().RunFrame(kFrame);
  }
  engine::GameObject* Counter() {
    // Searches by component and includes inactive objects, so a hidden counter is found too. Null
    // therefore means that the scene has none, which the tests tell apart from hidden.
    for (const auto& o : session->engine().objects()) {
      if (o->GetComponent<game::TestFPS>()) return o.get();
    }
    return nullptr;
  }
  // The process id keeps test processes running side by side out of each other's folders.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tilefall_effects_scene-" + std::to_string(getpid()));
  std::unique_ptr<app::Session> session;
};

TEST_F(MatchScene, TheFrameRateCounterIsHiddenUnlessAskedFor) {
  const struct {
    bool fps;
    bool shown;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps ? "--fps" : "no --fps");
    Start(c.fps);
    ASSERT_NE(Counter(), nullptr);
    EXPECT_EQ(Counter()->activeSelf(), c.shown);
  }
}

TEST_F(MatchScene, TheOverlaySwitchShowsTheCounterNowAndAfterTheNextLoad) {
  Start(false);
  ASSERT_NE(scenes::EffectsOverlay::instance, nullptr);
  scenes::EffectsOverlay::instance->SetShowFrameRate(true);
  // Read without a frame in between, so the switch has to act on the built scene at once.
  EXPECT_TRUE(Counter()->activeSelf());
  session->engine().scenes().LoadSceneAsync(scenes::kMainMenuScene);
  // The load is asynchronous and needs frames to complete. The counter is then looked up afresh,
  // since a pointer from before the load may belong to the old scene.
  for (int i = 0; i < 3; ++i)
    session->engine().RunFrame(kFrame);
  ASSERT_NE(Counter(), nullptr);
  EXPECT_TRUE(Counter()->activeSelf());
}

}  // namespace
}  // namespace effectstest
