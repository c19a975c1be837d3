// The cash counter, level name and level bar of the main screen and the result panels,
// and the scene's flying-cash effect.
#include <vector>

#include "art/reward_pictures.hpp"
#include "engine/render/renderer.hpp"
#include "game/rewards/cash_effect.hpp"
#include "game/rewards/level_name.hpp"
#include "game/rewards/process_bar_level.hpp"
#include "game/rewards/total_cash.hpp"
#include "scenes/reward_panels.hpp"
#include "scenes/reward_ui.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Vector2;
using namespace reward_ui;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Vector2 kCounterAnchor{0, 1};
// Offsets are taken from the parent's top left corner, so x runs right from the left edge and a
// negative y runs down from the top.
constexpr Vector2 kMenuCounterPosition{190, -270};  // under the title, clear of the gear
constexpr Vector2 kPanelCounterPosition{190, -80};  // above an end panel
constexpr Vector2 kCounterSize{330, 100};
constexpr float kCounterFont = 66;
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kLevelNamePosition{0, 290};
constexpr Vector2 kLevelNameSize{1000, 120};
constexpr float kLevelNameFont = 84;
constexpr Vector2 kBarPosition{0, 200};
constexpr int kSegments = 4;
constexpr Vector2 kSegmentSize{150, 56};
constexpr float kSegmentGap = 20;
constexpr Color kSegmentDone = Color::FromBytes(90, 210, 120);
constexpr Color kSegmentCurrent = Color::FromBytes(255, 196, 40);
constexpr Color kSegmentAhead = Color::FromBytes(120, 115, 150);
// Between the title and the button of the level-failed panel.
constexpr Vector2 kFailedNamePosition{0, -214};
constexpr Vector2 kFailedNameSize{600, 70};
constexpr float kFailedNameFont = 52;
constexpr Color kFailedNameColor = Color::FromBytes(255, 226, 120);
constexpr Vector2 kCashPicture{90, 90};

// Textures are shared by name: the first call paints and registers one, later calls find it again.
// The fill therefore counts only on that first call; another colour under a name already
// registered would not show. With no renderer the sprite comes back empty and the bar is still
// built without its pictures.
engine::Sprite Segment(engine::Engine& e, const char* name, Color fill) {
  engine::Renderer* renderer = engine::Renderer::Of(e);
  if (!renderer) return {};
  if (engine::Texture t = renderer->FindTexture(name)) return t;
  return renderer->AddTexture(art::PaintLevelSegment(fill), {}, name);
}

// Makes a box four steps wide, 4 * (150 + 20) = 680, and fills it with segments that all start
// with the "ahead" picture. The done and current pictures go to ProcessBarLevel through its
// fields, the segments through ListLevelBar.
void BuildLevelBar(engine::Engine& e, engine::Transform& content) {
  engine::Transform& box = Area(e, content, "ProcessBarLevel", kBottom, kBarPosition,
                                {kSegments * (kSegmentSize.x + kSegmentGap), kSegmentSize.y});
  auto& bar = box.gameObject().AddComponent<game::ProcessBarLevel>();
  bar.barComplete = Segment(e, "Ui/LevelSegmentDone", kSegmentDone);
  bar.barCurrent = Segment(e, "Ui/LevelSegmentCurrent", kSegmentCurrent);
  engine::Sprite ahead = Segment(e, "Ui/LevelSegmentAhead", kSegmentAhead);
  for (int i = 0; i < kSegments; ++i) {
    // Centres the row on the box: with a step of 170 the four centres fall at -255, -85, 85 and
    // 255. The formula follows kSegments, so another count stays centred too.
    float x = (i - (kSegments - 1) * 0.5f) * (kSegmentSize.x + kSegmentGap);
    auto& segment = Picture(e, box, "Segment", ahead, kCentre, {x, 0}, kSegmentSize);
    segment.raycastTarget = false;
    // Every segment carries a pulse, but it starts switched off.
    segment.gameObject().AddComponent<game::SegmentPulse>().SetEnabled(false);
    // Pushed from left to right, so an index in ListLevelBar is also a position on the bar.
    bar.ListLevelBar.push_back(&segment);
  }
}

}  // namespace

// The coin is a square as high as the box, 100, at its left edge, and the label gets the remaining
// 230. Shifting the label's centre right by half the coin, 50, makes it start exactly where the
// coin ends.
game::TotalCash& BuildCashCounter(engine::Engine& e, const GameAssets& assets,
                                  engine::Transform& parent, Vector2 fromTopLeft) {
  engine::Transform& box = Area(e, parent, "TotalCash", kCounterAnchor, fromTopLeft, kCounterSize);
  auto& counter = box.gameObject().AddComponent<game::TotalCash>();
  float side = kCounterSize.y;
  Picture(e, box, "Coin", assets.art.coin, {0, 0.5f}, {side * 0.5f, 0}, {side, side})
      .raycastTarget = false;
  counter.textCash = &Label(e, box, "textCash", "0", kCentre, {side * 0.5f, 0},
                            {kCounterSize.x - side, kCounterSize.y}, kCounterFont);
  counter.textCash->alignment = engine::ui::TextAnchor::MiddleLeft;
  return counter;
}

void BuildMainScreenRewards(engine::Engine& e, const GameAssets& assets,
                            engine::Transform& content) {
  BuildCashCounter(e, assets, content, kMenuCounterPosition);
  auto& name = Label(e, content, "LevelName", "", kBottom, kLevelNamePosition, kLevelNameSize,
                     kLevelNameFont);
  auto& levelName = name.gameObject().AddComponent<game::LevelName>();
  levelName.TextLevelName = &name;
  levelName.isMainMenu = true;
  BuildLevelBar(e, content);
}

void AddFailedPanelRewards(engine::Engine& e, const GameAssets& assets,
                           engine::GameObject& panelRoot) {
  BuildCashCounter(e, assets, panelRoot.transform(), kPanelCounterPosition);
  engine::Transform* panel = panelRoot.transform().Find("Panel");
  // Without a "Panel" child the level name is left out, but the cash counter above it has already
  // been built.
  if (!panel) return;
  auto& name = Label(e, *panel, "LevelName", "", kTop, kFailedNamePosition, kFailedNameSize,
                     kFailedNameFont, kFailedNameColor);
  auto& levelName = name.gameObject().AddComponent<game::LevelName>();
  levelName.TextLevelName = &name;
  // A lost level leaves the stored level where it was: it is the one just played.
  levelName.isMainMenu = true;
}

void BuildCashEffect(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas) {
  engine::GameObject& holder = e.CreateObject("CashEffect", &canvas);
  auto& effect = holder.AddComponent<game::CashEffect>();
  // Copied into a local so that the template below can capture the sprite by value and does not
  // depend on the assets reference when it is called later.
  engine::Sprite coin = assets.art.coin;
  effect.PrefabCash = {"Cash", [coin](engine::Engine& engine) -> engine::GameObject& {
                         // Runs once per call of the template and not here, so building the effect
                         // puts no cash picture on screen. The new object is given no parent;
                         // placing it is up to the caller.
                         auto& rect = engine::ui::CreateUiObject(engine, "Cash", nullptr);
                         rect.SetSize(kCashPicture);
                         auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
                         image.sprite = coin;
                         image.raycastTarget = false;
                         return rect.gameObject();
                       }};
}

}  // namespace scenes
