// The level-complete panel: title and level name, the skin-progress area, the normal
// reward area (spin wheel, video button, plain cash) and the earned-skin area, with the
// cash counter the rewards fly into.
#include <cmath>
#include <string>

#include "art/reward_pictures.hpp"
#include "engine/render/renderer.hpp"
#include "game/rewards/level_complete.hpp"
#include "game/rewards/level_name.hpp"
#include "game/rewards/number_text.hpp"
#include "game/rewards/reward_normal.hpp"
#include "game/rewards/spin_controller.hpp"
#include "game/rewards/total_cash.hpp"
#include "scenes/reward_panels.hpp"
#include "scenes/reward_ui.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;
using namespace reward_ui;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Color kDim = Color::FromBytes(10, 10, 30, 150);
constexpr Color kPanelColor = Color::FromBytes(70, 60, 150, 240);
constexpr Vector2 kPanelSize{980, 1640};
// Centred 40 below the middle and 1640 tall, the panel's top edge lies 180 below the top of the
// 1920 canvas, which leaves room there for the cash counter.
constexpr Vector2 kPanelPosition{0, -40};
constexpr float kTitleFont = 96;
constexpr Vector2 kTitlePosition{0, -120};
constexpr Vector2 kLevelNamePosition{0, -225};
constexpr float kLevelNameFont = 60;
constexpr Color kLevelNameColor = Color::FromBytes(255, 226, 120);
// Skin progress.
constexpr Vector2 kProgressPosition{0, -470};
constexpr Vector2 kProgressSize{900, 330};
constexpr Vector2 kSkinPicture{300, 300};
constexpr Vector2 kSkinPosition{-170, 0};
constexpr Color kSkinShadow = Color::FromBytes(40, 36, 70);
// The skin picture spans -320 to -20 across and this text 10 to 390, so they stay apart inside the
// 900 wide area.
constexpr Vector2 kPercentPosition{200, -30};
constexpr Vector2 kPercentSize{380, 140};
constexpr float kPercentFont = 120;
constexpr Vector2 kCaptionPosition{200, 90};
constexpr float kCaptionFont = 52;
// Normal reward area.
constexpr Vector2 kAreaPosition{0, -300};
// Used by the normal and the earned-skin area alike; they take the same place on the panel.
constexpr Vector2 kAreaSize{940, 880};
constexpr Vector2 kWheelPosition{0, 230};
// The size of the painted picture, so offsets worked out from the art's margins fall on the same
// spots of the shown wheel.
constexpr Vector2 kWheelSize{art::kWheelWidth, art::kWheelHeight};
constexpr Vector2 kNeedleSize{art::kNeedleWidth, art::kNeedleHeight};
constexpr float kNeedleStart = 75;  // the needle's angle as the panel opens
constexpr float kZoneFont = 46;
constexpr Vector2 kZoneLabelSize{140, 60};
// Matched by index to SpinController::kZones. WheelSprite reads one colour per zone, so a zone
// added there needs a colour here.
constexpr Color kZoneColors[] = {Color::FromBytes(80, 170, 255), Color::FromBytes(90, 210, 120),
                                 Color::FromBytes(255, 170, 50), Color::FromBytes(240, 80, 130)};
constexpr Vector2 kHubSize{250, 110};
constexpr Color kHubColor = Color::FromBytes(255, 90, 90);
constexpr Vector2 kVideoPosition{0, -90};
constexpr Vector2 kVideoSize{560, 170};
constexpr Color kVideoColor = Color::FromBytes(90, 210, 120);
// The video button above spans -175 to -5 and this one -360 to -240, a gap of 65 units.
constexpr Vector2 kClaimPosition{0, -300};
constexpr Vector2 kClaimSize{420, 120};
constexpr Color kClaimColor = Color::FromBytes(120, 110, 200);
constexpr Vector2 kCounterPosition{190, -80};  // from the top left, above the panel
// Earned skin.
constexpr Vector2 kEarnedTitlePosition{0, 260};
constexpr float kEarnedTitleFont = 80;
constexpr Vector2 kTakePosition{0, 20};
constexpr Vector2 kTakeSize{640, 180};
constexpr Color kTakeColor = Color::FromBytes(255, 196, 40);
constexpr Vector2 kLosePosition{0, -220};
constexpr Vector2 kLoseSize{420, 120};
constexpr Color kLoseColor = Color::FromBytes(150, 140, 180);

// Looks the icon up by name, one after another; an unknown name gives an empty sprite.
engine::Sprite Icon(const GameAssets& assets, const char* name) {
  for (const auto& [iconName, sprite] : assets.art.icons) {
    if (iconName == name) return sprite;
  }
  return {};
}

// The wheel's arc painted from the zone table, uploaded once per run.
engine::Sprite WheelSprite(engine::Engine& e) {
  engine::Renderer* renderer = engine::Renderer::Of(e);
  if (!renderer) return {};
  // A later build of the panel finds the texture under the name passed to AddTexture below, so the
  // two strings must stay equal.
  if (engine::Texture t = renderer->FindTexture("Ui/SpinWheel")) return t;
  std::vector<art::WheelZone> zones;
  for (size_t i = 0; i < std::size(game::SpinController::kZones); ++i) {
    const game::SpinZone& z = game::SpinController::kZones[i];
    zones.push_back({z.from, z.to, kZoneColors[i]});
  }
  return renderer->AddTexture(art::PaintSpinWheel(zones), {}, "Ui/SpinWheel");
}

// Finds or paints the needle in the same way as WheelSprite; without a renderer the sprite is
// empty and the panel is still built.
engine::Sprite NeedleSprite(engine::Engine& e) {
  engine::Renderer* renderer = engine::Renderer::Of(e);
  if (!renderer) return {};
  if (engine::Texture t = renderer->FindTexture("Ui/SpinNeedle")) return t;
  return renderer->AddTexture(art::PaintNeedle(), {}, "Ui/SpinNeedle");
}

// The pivot of the needle inside the wheel's rectangle.
Vector2 WheelPivot() {
  // Measured from the wheel's centre: half the height down, then the margin back up. A height of
  // 400 with a margin of 20 would give -180.
  return {0, -kWheelSize.y * 0.5f + art::kWheelPivotMargin};
}

void ZoneLabels(engine::Engine& e, engine::Transform& wheel) {
  // Halfway between the arc's inner and outer edge. The outer radius is half the width less the
  // margin, the inner one kWheelInner times that: 400 and 0.5 would put the labels at 300.
  float radius = (kWheelSize.x * 0.5f - art::kWheelPivotMargin) * (1 + art::kWheelInner) * 0.5f;
  for (const game::SpinZone& z : game::SpinController::kZones) {
    float mid = (z.from + z.to) * 0.5f;
    float a = mid * engine::kDeg2Rad;
    // Angles count from straight up and grow to the left: 0 gives {0, 1}, 90 gives {-1, 0}. Zone
    // bounds, labels and needle share this measure.
    Vector2 at = WheelPivot() + Vector2{-std::sin(a), std::cos(a)} * radius;
    auto& label = Label(e, wheel, "Zone", std::to_string(static_cast<int>(z.amount)), kCentre, at,
                        kZoneLabelSize, kZoneFont);
    // Turned by the zone's own middle angle, so the text tilts with its part of the arc.
    label.GetComponent<RectTransform>()->SetRotation(mid);
  }
}

game::SpinController& BuildWheel(engine::Engine& e, const GameAssets& assets,
                                 engine::Transform& area, game::RewardNormal& normal) {
  auto& wheelImage =
      Picture(e, area, "SpinWheel", WheelSprite(e), kCentre, kWheelPosition, kWheelSize);
  engine::Transform& wheel = wheelImage.transform();
  ZoneLabels(e, wheel);
  auto& spin = wheelImage.gameObject().AddComponent<game::SpinController>();
  auto& needle = Picture(e, wheel, "Arrow", NeedleSprite(e), kCentre, WheelPivot(), kNeedleSize);
  // The needle lies over the wheel and must not catch presses meant for what is beneath it.
  needle.raycastTarget = false;
  auto& arrow = *needle.GetComponent<RectTransform>();
  // The pivot is a fraction of the picture's height, and the cast keeps the division in floats: 30
  // of 300 pixels would be 0.1.
  arrow.SetPivot({0.5f, static_cast<float>(art::kNeedlePivot) / art::kNeedleHeight});
  // Placed again once the pivot is set, so the point the needle turns about lies on the wheel's
  // pivot.
  arrow.SetAnchoredPosition(WheelPivot());
  arrow.SetRotation(kNeedleStart);
  spin.arrow = &arrow;
  spin.maxValue = kNeedleStart;
  // Raised by half its height, 55 units, from the wheel's pivot.
  auto& hub = TextButton(e, wheel, assets.art.panel, "ButtonSpin", "SPIN",
                         WheelPivot() + Vector2{0, kHubSize.y * 0.5f}, kHubSize, kHubColor,
                         Icon(assets, "Video"));
  spin.ButtonSpin = hub.GetComponent<RectTransform>();
  // The listener keeps a reference to the component on the wheel, the button's parent, so the
  // button must not outlive the wheel.
  hub.onClick.AddListener([&spin] { spin.GetCashReward(); });
  normal.Spin = &hub;
  normal.spinController = &spin;
  return spin;
}

game::SpinController& BuildNormalArea(engine::Engine& e, const GameAssets& assets,
                                      engine::Transform& panel, game::LevelComplete& complete) {
  engine::Transform& area = Area(e, panel, "RewardNormalPanel", kCentre, kAreaPosition, kAreaSize);
  auto& normal = area.gameObject().AddComponent<game::RewardNormal>();
  game::SpinController& spin = BuildWheel(e, assets, area, normal);
  // The amount of the zone the needle starts in, so the first frame shows no "0".
  const game::SpinZone* start = game::SpinController::ZoneOf(kNeedleStart);
  // ZoneOf can give null for an angle in no zone; the caption then reads 0.
  auto& video = TextButton(e, area, assets.art.panel, "ButtonSpinVideo",
                           game::NumberText(start ? start->amount : 0), kVideoPosition, kVideoSize,
                           kVideoColor, Icon(assets, "Video"));
  // The controller gets the text inside the video button, the one just filled with the start
  // amount.
  spin.textRewardCash = video.GetComponentInChildren<engine::ui::Text>();
  video.onClick.AddListener([&spin] { spin.GetCashReward(); });
  normal.WatchVideo = &video;
  auto& claim = TextButton(e, area, assets.art.panel, "ButtonClaimCash",
                           CashLabel("CLAIM ", game::LevelComplete::kPlainCash), kClaimPosition,
                           kClaimSize, kClaimColor);
  // Caption and payout read the same constant, so the button cannot promise one sum and pass
  // another.
  claim.onClick.AddListener(
      [&complete] { complete.GetCashReward(game::LevelComplete::kPlainCash); });
  normal.ButtonNextLevel = &claim;
  complete.RewardNormalPanel = &area.gameObject();
  complete.rewardNormal = &normal;
  complete.StartPos = &claim.transform();
  // The hub and the video button both call GetCashReward on this controller, but it holds one
  // start position, the video button's.
  spin.StartPos = &video.transform();
  return spin;
}

void BuildEarnedArea(engine::Engine& e, const GameAssets& assets, engine::Transform& panel,
                     game::LevelComplete& complete) {
  engine::Transform& area =
      Area(e, panel, "RewardCompletePanel", kCentre, kAreaPosition, kAreaSize);
  Label(e, area, "Title", "NEW SKIN!", kCentre, kEarnedTitlePosition, {900, 120}, kEarnedTitleFont,
        kLevelNameColor);
  auto& take = TextButton(e, area, assets.art.panel, "ButtonTakeSkin",
                          CashLabel("GET IT +", game::LevelComplete::kTakeCash), kTakePosition,
                          kTakeSize, kTakeColor, Icon(assets, "Video"));
  // No amount is passed here or for the other button. The constants fill the captions, and the
  // payout is left to the LevelComplete methods.
  take.onClick.AddListener([&complete] { complete.WatchVideoGetAllReward(); });
  auto& lose = TextButton(e, area, assets.art.panel, "ButtonLoseIt",
                          CashLabel("LOSE IT +", game::LevelComplete::kDeclineCash), kLosePosition,
                          kLoseSize, kLoseColor);
  lose.onClick.AddListener([&complete] { complete.LoadSceneLoseIt(); });
  complete.RewardCompletePanel = &area.gameObject();
  complete.WatchVideoGetAllPanel = take.GetComponent<RectTransform>();
  complete.StartPosAllRewardComplete = &take.transform();
  complete.Loseit = &lose.gameObject();
  // Starts hidden, since it covers the same rectangle as the normal reward area.
  area.gameObject().SetActive(false);
}

void BuildProgressArea(engine::Engine& e, engine::Transform& panel, game::LevelComplete& complete) {
  engine::Transform& area = Area(e, panel, "RewardPanel", kTop, kProgressPosition, kProgressSize);
  complete.imgRewrad =
      &Picture(e, area, "imgRewrad", {}, kCentre, kSkinPosition, kSkinPicture, kSkinShadow);
  // Same place and size as the dark picture before it, so the filled part shows over the shadow.
  // Both start without a sprite, and LevelComplete gets pointers to them.
  auto& bar = Picture(e, area, "imgRewardProcess", {}, kCentre, kSkinPosition, kSkinPicture);
  bar.type = engine::ui::ImageType::Filled;
  bar.fillMethod = engine::FillMethod::Vertical;
  bar.fillOrigin = 0;
  // At 0 nothing of the coloured picture shows, only the shadow.
  bar.SetFillAmount(0);
  complete.imgRewardProcess = &bar;
  Label(e, area, "Caption", "NEXT SKIN", kCentre, kCaptionPosition, {380, 70}, kCaptionFont);
  complete.textProcess =
      &Label(e, area, "textProcess", "0", kCentre, kPercentPosition, kPercentSize, kPercentFont);
  complete.RewardPanel = &area.gameObject();
}

}  // namespace

engine::GameObject& BuildLevelCompletePanel(engine::Engine& e, const GameAssets& assets,
                                            engine::Transform& canvas) {
  RectTransform& root = UiFill(e, "LevelComplete", canvas);
  root.gameObject().AddComponent<engine::ui::Image>().color = kDim;
  auto& complete = root.gameObject().AddComponent<game::LevelComplete>();
  // A pointer into the assets, not a copy, so they must outlive the panel.
  complete.levelRewardData = &assets.rewards;
  auto& box = Picture(e, root.transform(), "Panel", assets.art.panel, kCentre, kPanelPosition,
                      kPanelSize, kPanelColor);
  box.type = engine::ui::ImageType::Sliced;
  float border = art::kPanelBorder;
  // Equal borders on all four sides keep the corners unstretched when the small panel picture is
  // sliced up to 980 x 1640.
  box.border = {border, border, border, border};
  engine::Transform& panel = box.transform();
  Label(e, panel, "Title", "LEVEL COMPLETE!", kTop, kTitlePosition, {900, 140}, kTitleFont);
  auto& levelName = Label(e, panel, "LevelName", "", kTop, kLevelNamePosition, {600, 90},
                          kLevelNameFont, kLevelNameColor);
  levelName.gameObject().AddComponent<game::LevelName>().TextLevelName = &levelName;
  BuildProgressArea(e, panel, complete);
  game::SpinController& spin = BuildNormalArea(e, assets, panel, complete);
  BuildEarnedArea(e, assets, panel, complete);
  game::TotalCash& counter = BuildCashCounter(e, assets, root.transform(), kCounterPosition);
  // Found by name among the counter's children; renaming that object would leave both controllers
  // without a target for the flying cash.
  engine::Transform* target = counter.transform().Find("Coin");
  // Both controllers share one counter and one target, so plain cash and wheel cash go to the same
  // place.
  complete.totalCash = spin.totalCash = &counter;
  complete.parentCash = spin.parentCash = target;
  // Switched off last, after the parts are built and linked; the caller activates the returned
  // object to show the panel.
  root.gameObject().SetActive(false);
  return root.gameObject();
}

}  // namespace scenes
