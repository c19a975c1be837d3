/*
 * Drives the praise sweep and the floating popup through a running engine, checking where their
 * rects stand, when they end and what becomes of a request made mid-flight. Two fixtures build the
 * UI objects by hand, fill in the component's public fields and run one frame before the test body
 * starts. The tests then ask for an effect, advance time with the helpers of EffectsFixture and
 * read the state back from the component and its objects. Both effects drop a request while one is
 * under way, so a test that asks again first waits for isRunning or isShowing to clear.
 */
#include <gtest/gtest.h>

#include <set>

#include "effects_fixture.hpp"
#include "engine/core/clock.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/player_collision.hpp"
#include "game/effects/praise_effect.hpp"
#include "game/shared/popup_effect.hpp"

namespace effectstest {
namespace {

using TextType = game::PraiseEffectText::TextType;

class Praise : public EffectsFixture {
 protected:
  // The fields have to be set before Frame(), because that first frame reads the position of
  // RectDodge. It stands at y 400 here, which is the height the first test expects in OriginPos.
  void SetUp() override {
    dodge = &Rect("RectDodge", {0, 400});
    image = &Rect("Image", {}, dodge).gameObject().AddComponent<engine::ui::Image>();
    praise = &engine.CreateObject("PraiseEffect").AddComponent<game::PraiseEffect>();
    praise->RectDodge = dodge;
    praise->imgTextEffect = image;
    Frame();  // first frame: the origin is taken
  }
  float X() const { return dodge->anchoredPosition().x; }

  RectTransform* dodge = nullptr;
  engine::ui::Image* image = nullptr;
  game::PraiseEffect* praise = nullptr;
};

TEST_F(Praise, FirstFrameTakesTheCentreLineAndHidesThePicture) {
  EXPECT_FLOAT_EQ(praise->OriginPos.y, 400);
  EXPECT_FLOAT_EQ(praise->Pos1.x, -950);
  EXPECT_FLOAT_EQ(praise->Pos2.x, 950);
  EXPECT_FALSE(image->gameObject().activeSelf());
}

// Entry from one side to 150 short of the centre in 0.2 s, drift across the centre to
// 150 past it by 1.0 s, exit to the other side by 1.3 s; then hidden and back at the entry.
TEST_F(Praise, SweepsInThreeLegsAndEndsAfterOnePointThreeSeconds) {
  praise->PraiseEffectShow(TextType::Great);
  double started = Now();
  ASSERT_TRUE(praise->isRunning());
  EXPECT_TRUE(image->gameObject().activeSelf());
  // The side is drawn at random, so the expected positions are mirrored by its sign: an entry at
  // 950 means 150 after the first leg and an exit at -950.
  float side = praise->entryPoint().x > 0 ? 1.0f : -1.0f;
  EXPECT_FLOAT_EQ(X(), side * 950);
  EXPECT_FLOAT_EQ(praise->exitPoint().x, -side * 950);
  RunUntil(started + 0.2);
  EXPECT_NEAR(X(), side * 150, 25) << "at the end of the entry";
  // 0.6 s is the middle of the drift, which lasts from 0.2 to 1.0 s. The check asks for less than
  // 150 either way, so it doesn't fix the easing.
  RunUntil(started + 0.6);
  EXPECT_LT(std::abs(X()), 150) << "drifting over the centre";
  TimeWhile([&] { return praise->isRunning(); }, 3);
  EXPECT_NEAR(Now() - started, 1.3, kSlack);
  EXPECT_FALSE(image->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(X(), side * 950);
}

TEST_F(Praise, ASecondRequestDuringASweepIsDropped) {
  praise->PraiseEffectShow(TextType::Perfect);
  double started = Now();
  RunFor(0.5);
  Vector2 entry = praise->entryPoint();
  praise->PraiseEffectShow(TextType::Good);
  EXPECT_EQ(praise->entryPoint(), entry);
  TimeWhile([&] { return praise->isRunning(); }, 3);
  // An unchanged entry point could be luck, as a second draw may pick the same side. The duration
  // settles it: a sweep restarted at 0.5 s would end near 1.8 s.
  EXPECT_NEAR(Now() - started, 1.3, kSlack) << "the sweep was not restarted";
}

TEST_F(Praise, EntrySideIsRandomAndTheExitAlwaysOpposite) {
  std::set<float> entries;
  for (int i = 0; i < 16; ++i) {
    praise->PraiseEffectShow(TextType::Cool);
    entries.insert(praise->entryPoint().x);
    EXPECT_FLOAT_EQ(praise->exitPoint().x, -praise->entryPoint().x);
    // Each sweep has to finish before the next request, which would otherwise be dropped and leave
    // the entry point of the round before.
    TimeWhile([&] { return praise->isRunning(); }, 3);
  }
  EXPECT_EQ(entries, (std::set<float>{-950, 950}));
}

TEST_F(Praise, EachKindShowsItsOwnPictureAtItsOwnSize) {
  // Ids and widths differ for each kind, so a mixed-up picture shows in both checks.
  auto sprite = [](uint32_t id, int w) { return engine::Sprite{id, w, 100}; };
  praise->spPerfect = sprite(1, 500);
  praise->spGreat = sprite(2, 400);
  praise->spExcellent = sprite(3, 700);
  praise->spCool = sprite(4, 300);
  praise->spGood = sprite(5, 350);
  const struct {
    TextType type;
    uint32_t id;
    float width;
  } cases[] = {{TextType::Perfect, 1, 500},
               {TextType::Great, 2, 400},
               {TextType::Excellent, 3, 700},
               {TextType::Cool, 4, 300},
               {TextType::Good, 5, 350}};
  for (const auto& c : cases) {
    praise->ConvertText(c.type);
    EXPECT_EQ(image->sprite.id, c.id) << game::PraiseEffectText::NameOf(c.type);
    EXPECT_FLOAT_EQ(image->rectTransform()->size().x, c.width);
  }
}

TEST_F(Praise, TheSideDrawDoesNotMoveTheGameRandomSource) {
  // A copy of the generator, not a reference. A single number drawn from the engine's own source
  // during the sweeps would put the two out of step, and their next values would differ.
  engine::Random before = engine.random();
  for (int i = 0; i < 3; ++i) {
    praise->PraiseEffectShow(TextType::Great);
    TimeWhile([&] { return praise->isRunning(); }, 3);
  }
  EXPECT_EQ(engine.random().NextU64(), before.NextU64());
}

// The praise gate of the player's contacts hands the praise it drew to the sweep, at
// most once in 5 seconds of the clock.
TEST_F(Praise, ThePraiseGateStartsASweep) {
  // Puts the engine's clock behind the static one, so that Advance below moves the time the gate
  // goes by.
  engine::Clock::Install(&engine.clock());
  auto& player = engine.CreateObject("Player").AddComponent<game::PlayerCollision>();
  Frame();
  player.GetPraise();
  EXPECT_FALSE(praise->isRunning()) << "the gate is closed for 5 s after creation";
  engine.clock().Advance(6);
  player.GetPraise();
  EXPECT_TRUE(praise->isRunning());
  TimeWhile([&] { return praise->isRunning(); }, 3);
  // The sweep must be over before this last request, or isRunning would still be true because of
  // it. Its 1.3 s and these 2 s make 3.3 s, inside the 5 s of the gate.
  engine.clock().Advance(2);
  player.GetPraise();
  EXPECT_FALSE(praise->isRunning()) << "within 5 s of the last praise";
  // Clears the static pointer before the fixture's engine goes. The checks above are EXPECTs, so a
  // failed one still reaches this line.
  engine::Clock::Install(nullptr);
}

class Popup : public EffectsFixture {
 protected:
  void SetUp() override {
    auto& holder = Rect("PopupEffect");
    popup = &holder.gameObject().AddComponent<game::PopupEffect>();
    // The prefab is a name and a builder: a root with a "Label" child that carries the Text, which
    // Text() looks up among the children.
    popup->popupEffect = {"Popup", [](engine::Engine& e) -> engine::GameObject& {
                            RectTransform& r = engine::ui::CreateUiObject(e, "Popup", nullptr);
                            engine::ui::CreateUiObject(e, "Label", &r.transform())
                                .gameObject()
                                .AddComponent<engine::ui::Text>();
                            return r.gameObject();
                          }};
    Frame();
  }
  // Needs a live popup, since spawnPopup() is null once its parent has been destroyed.
  std::string Text() const {
    return popup->spawnPopup()->gameObject().GetComponentInChildren<engine::ui::Text>()->text;
  }

  game::PopupEffect* popup = nullptr;
};

TEST_F(Popup, FloatsUp150InPointEightSecondsThenHides) {
  RectTransform& button = Rect("Button", {200, -300});
  popup->ShowPopup(button, "ADS NOT READY");
  RectTransform* shown = popup->spawnPopup();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform().parent(), &button.transform());
  EXPECT_EQ(Text(), "ADS NOT READY");
  EXPECT_TRUE(shown->gameObject().activeSelf());
  // Zero although the button is at (200, -300): the popup is the button's child and its position
  // is relative to it.
  EXPECT_EQ(shown->anchoredPosition(), Vector2(0, 0));
  RunFor(0.4);
  EXPECT_GT(shown->anchoredPosition().y, 0);
  EXPECT_LT(shown->anchoredPosition().y, 150);
  double done = TimeWhile([&] { return popup->isShowing; }, 3);
  // The timing began after the first 0.4 s had already run, so they are added back.
  EXPECT_NEAR(done + 0.4, 0.8, kSlack);
  EXPECT_FALSE(shown->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(shown->anchoredPosition().y, 150);
}

TEST_F(Popup, ARequestWhileFloatingIsDroppedAndTheObjectIsReused) {
  RectTransform& first = Rect("First", {-200, 0});
  RectTransform& second = Rect("Second", {200, 0});
  popup->ShowPopup(first, "ONE");
  RectTransform* made = popup->spawnPopup();
  popup->ShowPopup(second, "TWO");
  EXPECT_EQ(Text(), "ONE");
  EXPECT_EQ(made->transform().parent(), &first.transform());
  TimeWhile([&] { return popup->isShowing; }, 3);
  popup->ShowPopup(second, "TWO");
  EXPECT_EQ(popup->spawnPopup(), made) << "the same popup object";
  EXPECT_EQ(made->transform().parent(), &second.transform());
  EXPECT_EQ(Text(), "TWO");
}

TEST_F(Popup, AParentThatGoesTakesThePopupAndTheNextRequestMakesANewOne) {
  RectTransform& panel = Rect("Panel");
  popup->ShowPopup(panel, "ADS NOT READY");
  // The popup is still floating when its parent goes. If isShowing stayed set, the next request
  // would be dropped like the one in the test above.
  engine.Destroy(panel.gameObject());
  Frame();
  EXPECT_EQ(popup->spawnPopup(), nullptr);
  RectTransform& other = Rect("Other");
  popup->ShowPopup(other, "ADS NOT READY");
  ASSERT_NE(popup->spawnPopup(), nullptr) << "not stuck behind the lost popup";
  EXPECT_EQ(popup->spawnPopup()->transform().parent(), &other.transform());
}

}  // namespace
}  // namespace effectstest
