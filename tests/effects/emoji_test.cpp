/*
 * Spawns knock-over emojis in a headless engine and follows them from the first frame until they
 * are destroyed. The fixture supplies what a spawn draws on: a tagged camera, a player with an
 * anchor, a container on the canvas, a prefab and a list of sprites. Tests call SpawnEmoji, then
 * step frames and watch the emoji through a ref, because the object is destroyed while they run.
 * The player is reached through its static instance, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <set>

#include "effects_fixture.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "game/characters/emoji_effect.hpp"
#include "game/characters/player_collision.hpp"
#include "game/effects/emoji.hpp"

namespace effectstest {
namespace {

// The emoji container, a camera looking along +z and the player's emoji anchor 10 units
// ahead of it.
class Emojis : public EffectsFixture {
 protected:
  // The picture choice test spells out the indices 0 to 3 and has to change along with this.
  static constexpr int kPictures = 4;

  void SetUp() override {
    engine::GameObject& cam = engine.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    auto& player = engine.CreateObject("Player").AddComponent<game::PlayerCollision>();
    player.EmojiKick = &engine.CreateObject("EmojiKick").transform();
    // On the camera's axis, so it projects to the middle of the screen, which the placement test
    // compares against.
    player.EmojiKick->SetPosition({0, 0, 10});
    RectTransform& container = Rect("EmojiEffect");
    container.Stretch();
    effect = &container.gameObject().AddComponent<game::EmojiEffect>();
    // Builds the emoji with no parent, so the test that finds it under the container proves that
    // the effect put it there. PictureOf needs the Image.
    effect->PrefabEmoji = {"Emoji", [](engine::Engine& e) -> engine::GameObject& {
                             RectTransform& r = engine::ui::CreateUiObject(e, "Emoji", nullptr);
                             r.gameObject().AddComponent<engine::ui::Image>();
                             r.gameObject().AddComponent<game::Emoji>();
                             return r.gameObject();
                           }};
    // Sprite ids run from 1 to 4, and PictureOf takes 1 off to get back to the index in the list.
    for (int i = 1; i <= kPictures; ++i)
      effect->ListEmoji.push_back(engine::Sprite{static_cast<uint32_t>(i), 128, 128});
    // Lets the new components start before a test spawns anything.
    Frame();
  }
  int PictureOf(engine::GameObject& emoji) const {
    return static_cast<int>(emoji.GetComponent<engine::ui::Image>()->sprite.id) - 1;
  }

  game::EmojiEffect* effect = nullptr;
};

TEST_F(Emojis, AppearsAtTheAnchorsScreenPointUnderTheContainer) {
  engine::GameObject* emoji = effect->SpawnEmoji();
  ASSERT_NE(emoji, nullptr);
  EXPECT_EQ(emoji->transform().parent(), &effect->transform());
  Vector2 screen = canvas.screenSize();
  engine::Vector3 at = emoji->GetComponent<RectTransform>()->position();
  EXPECT_NEAR(at.x, screen.x / 2, 1) << "the anchor is straight ahead";
  EXPECT_NEAR(at.y, screen.y / 2, 1);
}

// Scale 0.4 at the first frame, 1.5 after 0.25 s, 0.8 after 0.4 s and then gone; it
// rises 200 to 250 units over 0.5 s, cut short by the end.
TEST_F(Emojis, PopsGrowsSettlesAndIsGoneAfterPointFourSeconds) {
  engine::GameObject* emoji = effect->SpawnEmoji();
  // Tests true while the emoji exists and false once it is destroyed. The raw pointer and rect may
  // be used only while it is true, which is why the loop below checks it first.
  auto gone = emoji->ref();
  RectTransform& rect = *emoji->GetComponent<RectTransform>();
  Vector2 start = rect.anchoredPosition();
  Frame();
  // The clock is read after the first frame, as the pop starts there. The end may then fall up to
  // kSlack, about 0.05 s, either side of 0.4 s.
  double born = Now();
  EXPECT_NEAR(emoji->transform().localScale().x, 0.4f, 0.05f);
  float peak = 0;
  while (gone && Now() - born < 1) {
    peak = std::max(peak, emoji->transform().localScale().x);
    Vector2 moved = rect.anchoredPosition() - start;
    // The drift is at most 50 units sideways and 250 up; the extra 0.001 allows for float
    // rounding.
    EXPECT_LE(std::abs(moved.x), 50.001f);
    EXPECT_LE(moved.y, 250.001f);
    Frame();
  }
  EXPECT_FALSE(gone) << "destroyed";
  EXPECT_NEAR(Now() - born, 0.4, kSlack);
  EXPECT_FLOAT_EQ(peak, 1.5f);
}

TEST_F(Emojis, TwoKnockOversMakeTwoIndependentEmojis) {
  engine::GameObject* first = effect->SpawnEmoji();
  RunFor(0.2);
  engine::GameObject* second = effect->SpawnEmoji();
  ASSERT_NE(first, second);
  auto a = first->ref(), b = second->ref();
  // The first emoji is now about 0.5 s old, past its 0.4 s and the slack, while the second is
  // about 0.3 s old. Another 0.25 s takes the second to 0.55 s, past its end too.
  RunFor(0.25 + kSlack);
  EXPECT_FALSE(a) << "the first is gone";
  EXPECT_TRUE(b) << "the second lives on its own clock";
  RunFor(0.25);
  EXPECT_FALSE(b);
}

// Every picture of the list comes up, the last one too, and the choice never moves
// the game's own random source.
TEST_F(Emojis, PictureChoiceCoversTheListFromItsOwnStream) {
  // A copy of the generator's state. If nothing draws from the engine's own generator, both give
  // the same next number at the end.
  engine::Random before = engine.random();
  std::set<int> seen;
  // With an even choice among four pictures, 64 spawns miss one of them about 4 times in 100
  // million.
  for (int i = 0; i < 64; ++i) {
    engine::GameObject* emoji = effect->SpawnEmoji();
    ASSERT_NE(emoji, nullptr);
    seen.insert(PictureOf(*emoji));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  RunFor(1);  // the emojis draw their drift
  EXPECT_EQ(engine.random().NextU64(), before.NextU64());
}

TEST_F(Emojis, NothingToShowWithoutPicturesTemplateOrAnchor) {
  game::PlayerCollision& player = *game::PlayerCollision::instance;
  const auto pictures = effect->ListEmoji;
  const engine::Prefab prefab = effect->PrefabEmoji;
  engine::Transform* anchor = player.EmojiKick;
  const struct {
    const char* what;
    void (*spoil)(game::EmojiEffect&, game::PlayerCollision&);
  } cases[] = {
      {"no pictures", [](game::EmojiEffect& e, game::PlayerCollision&) { e.ListEmoji.clear(); }},
      {"no template", [](game::EmojiEffect& e, game::PlayerCollision&) { e.PrefabEmoji = {}; }},
      {"no anchor", [](game::EmojiEffect&, game::PlayerCollision& p) { p.EmojiKick = nullptr; }},
  };
  // Each case spoils one thing, then restores all three from the copies taken above. The second
  // spawn shows that the null came from the spoiled part alone and that a failed spawn does no
  // lasting harm.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(*effect, player);
    EXPECT_EQ(effect->SpawnEmoji(), nullptr);
    effect->ListEmoji = pictures;
    effect->PrefabEmoji = prefab;
    player.EmojiKick = anchor;
    EXPECT_NE(effect->SpawnEmoji(), nullptr) << "whole again";
  }
}

}  // namespace
}  // namespace effectstest
