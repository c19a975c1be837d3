/*
 * Checks scene loading, building from templates and lookup by tag on a real engine whose frames
 * are stepped by hand. Scenes and templates are builder functions registered under a name, and
 * they run when that name is asked for.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace {

using engine::Engine;

TEST(SceneTest, LoadSwitchesAtAFollowingFrameAndKeepsOnlyKeptObjects) {
  Engine engine;
  int builds = 0;
  engine.scenes().Register("Arena", [&](Engine& e) {
    ++builds;
    e.CreateObject("Floor");
  });
  engine.LoadSceneNow("Arena");
  engine::GameObject& keeper = engine.CreateObject("Keeper");
  engine.CreateObject("Child", &keeper.transform());
  engine.DontDestroyOnLoad(keeper);
  // The link turns false when its object is destroyed, which tells the old Floor from the new one
  // of the same name.
  auto floorLink = engine.Find("Floor")->ref();

  auto load = engine.scenes().LoadSceneAsync("Arena");
  ASSERT_TRUE(load);
  // The first frame leaves the old scene whole; the second makes the switch.
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(floorLink);
  engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(floorLink);
  EXPECT_NE(engine.Find("Floor"), nullptr);
  EXPECT_NE(engine.Find("Keeper"), nullptr);
  EXPECT_NE(engine.Find("Child"), nullptr);
  // The new Floor, Keeper and Child, which is kept because its parent is.
  EXPECT_EQ(engine.objects().size(), 3u);
}

TEST(SceneTest, UnknownSceneIsRefusedAndNothingChanges) {
  Engine engine;
  engine.CreateObject("Stay");
  EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
  // Two frames are what a real load needs, so a wrongly queued one would show.
  engine.RunFrame(1.0 / 60.0);
  engine.RunFrame(1.0 / 60.0);
  EXPECT_NE(engine.Find("Stay"), nullptr);
}

TEST(TemplateTest, InstantiateBuildsTheTreeThenWakesItAtItsPlace) {
  struct Probe : engine::Component {
    engine::Vector3 seenAtAwake;
    int value = 0;
    int valueAtAwake = -1;
    void Awake() override {
      seenAtAwake = transform().position();
      valueAtAwake = value;
    }
  };
  Engine engine;
  engine.resources().Register("Players/Rare1", [](Engine& e) -> engine::GameObject& {
    engine::GameObject& root = e.CreateObject("Rare1");
    // The value is set after AddComponent returns, so Awake can see 7 only if waking waits for the
    // builder.
    e.CreateObject("Hips", &root.transform()).AddComponent<Probe>().value = 7;
    return root;
  });
  engine::GameObject* made = engine.Instantiate("Players/Rare1", {1, 2, 3}, {});
  ASSERT_NE(made, nullptr);
  Probe* probe = made->GetComponentInChildren<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->valueAtAwake, 7);
  EXPECT_EQ(probe->seenAtAwake, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(engine.Instantiate("Players/Missing", {}, {}), nullptr);
}

TEST(TagTest, FindWithTagSkipsInactiveObjects) {
  Engine engine;
  engine::GameObject& hidden = engine.CreateObject("a");
  hidden.SetTag("Player");
  // The hidden object is made first, so a search blind to activity would likely find it.
  hidden.SetActive(false);
  engine::GameObject& shown = engine.CreateObject("b");
  shown.SetTag("Player");
  EXPECT_EQ(engine.FindWithTag("Player"), &shown);
}

}  // namespace
