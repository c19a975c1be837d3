// The rating panel of "MainMenu": a dim screen, the content card with a title, five
// stars (a grey star with a golden one over it that shows while chosen), the rate
// button with its pulse, and a close button in the card's corner.
#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "game/services/rate_controller.hpp"
#include "game/shared/attention_pulse.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/main_menu_tools.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Vector2;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kDim = Color::FromBytes(10, 10, 30, 170);
constexpr Color kCardColor = Color::FromBytes(70, 60, 150, 245);
constexpr Color kTitleColor = Color::FromBytes(255, 255, 255);
constexpr Color kStarOff = Color::FromBytes(120, 115, 160);
constexpr Color kStarOn = Color::FromBytes(255, 201, 40);
constexpr Color kRateColor = Color::FromBytes(90, 210, 120);
constexpr Color kCloseColor = Color::FromBytes(240, 90, 90);
constexpr Vector2 kCardSize{900, 760};
constexpr Vector2 kCardPosition{0, 60};
constexpr Vector2 kTitlePosition{0, 250};
constexpr Vector2 kTitleSize{860, 120};
constexpr float kTitleFont = 76;
constexpr Vector2 kHintPosition{0, 150};
constexpr Vector2 kHintSize{860, 80};
constexpr float kHintFont = 46;
// Sets both how many stars are built and how the row is centred.
constexpr int kStars = 5;
constexpr float kStarStep = 150;
constexpr float kStarY = 10;
constexpr Vector2 kStarSize{136, 136};
constexpr Vector2 kRatePosition{0, -220};
constexpr Vector2 kRateSize{440, 150};
constexpr float kRateFont = 70;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalfPeriod = 0.45f;
constexpr Vector2 kClosePosition{400, 330};
constexpr Vector2 kCloseSize{110, 110};

// Builds one star from two copies of the same picture: the grey one is the button, the golden one
// lies over it as its child and starts hidden. Choosing a star only needs "Chosen" to be made
// active; the grey star stays as it is.
engine::ui::Button& StarButton(engine::Engine& e, const GameAssets& assets, engine::Transform& card,
                               int star) {
  engine::Sprite picture = flow_ui::Icon(assets, "Star");
  // Stars count from 1, so the middle of the row is (5 + 1) / 2 = 3: star 1 lands at -300, star 3
  // at 0 and star 5 at 300.
  float x = (static_cast<float>(star) - (kStars + 1) / 2.0f) * kStarStep;
  auto& back = flow_ui::Picture(e, card, "ButtonStar" + std::to_string(star), picture, kCentre,
                                {x, kStarY}, kStarSize, kStarOff);
  auto& chosen =
      flow_ui::Picture(e, back.transform(), "Chosen", picture, kCentre, {}, kStarSize, kStarOn);
  // The golden star covers the whole button, so it must let touches through to the grey one that
  // carries the Button.
  chosen.raycastTarget = false;
  chosen.gameObject().SetActive(false);
  return back.gameObject().AddComponent<engine::ui::Button>();
}

}  // namespace

// Needs the object named "Canvas" to exist already; without it neither the panel nor its
// controller is made.
void BuildRatePanel(engine::Engine& e, const GameAssets& assets) {
  engine::GameObject* canvas = e.Find("Canvas");
  if (!canvas) {
    engine::Log("BuildRatePanel: no canvas; no rating panel");
    return;
  }
  auto& root = UiFill(e, "RatePanel", canvas->transform());
  root.gameObject().AddComponent<engine::ui::Image>().color = kDim;
  auto& card = flow_ui::Picture(e, root.transform(), "Content", assets.art.panel, kCentre,
                                kCardPosition, kCardSize, kCardColor);
  flow_ui::Label(e, card.transform(), "ENJOYING TILEFALL?", kCentre, kTitlePosition, kTitleSize,
                 kTitleFont, kTitleColor);
  flow_ui::Label(e, card.transform(), "Tap the stars to rate us", kCentre, kHintPosition, kHintSize,
                 kHintFont, kTitleColor);

  // The controller sits on an object of its own, outside the panel, so hiding the panel does not
  // switch it off. The listeners below hold a reference to it, so it has to live as long as the
  // buttons do.
  auto& rate = e.CreateObject("RateController").AddComponent<game::RateController>();
  rate.RatePanel = &root.gameObject();
  rate.Content = &card.gameObject();
  for (int star = 1; star <= kStars; ++star) {
    engine::ui::Button& button = StarButton(e, assets, card.transform(), star);
    // The star number is captured by value because the loop variable is gone by the time of a tap;
    // the controller is captured by reference.
    button.onClick.AddListener([&rate, star] { rate.RateApplication(star); });
    // Star n ends up at index n - 1, so the order of this loop matters to whoever reads
    // starButton.
    rate.starButton.push_back(&button);
  }

  auto& rateImage = flow_ui::Picture(e, card.transform(), "ButtonRate", assets.art.panel, kCentre,
                                     kRatePosition, kRateSize, kRateColor);
  flow_ui::Label(e, rateImage.transform(), "RATE", kCentre, {}, kRateSize, kRateFont, kTitleColor)
      .raycastTarget = false;
  auto& rateButton = rateImage.gameObject().AddComponent<engine::ui::Button>();
  // The button starts locked and its pulse, further down, starts switched off, so the panel opens
  // with nothing to confirm. The controller gets pointers to both.
  rateButton.interactable = false;
  rateButton.onClick.AddListener([&rate] { rate.RateInApp(); });
  auto& pulse = rateImage.gameObject().AddComponent<game::AttentionPulse>();
  pulse.target = &rateImage.transform();
  pulse.scale = kPulseScale;
  pulse.halfPeriod = kPulseHalfPeriod;
  pulse.SetEnabled(false);
  rate.btnRate = &rateButton;
  // Both fields point to the same button here, so a change made through one shows through the
  // other.
  rate.btnRateAnim = &rateButton;
  rate.animRate = &pulse;

  auto& close =
      flow_ui::Picture(e, card.transform(), kRateCloseButton, flow_ui::Icon(assets, "Close"),
                       kCentre, kClosePosition, kCloseSize, kCloseColor);
  close.gameObject().AddComponent<engine::ui::Button>().onClick.AddListener(
      [&rate] { rate.CloseRatePanel(); });

  // Card, stars and buttons all hang under the root, so this one call hides the whole panel once
  // the wiring is done.
  root.gameObject().SetActive(false);
}

}  // namespace scenes
