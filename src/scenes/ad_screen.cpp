/*
 * Draws the local ad service's ads over the game: a banner strip along the bottom and a
 * full-screen card with a countdown and a close button. Install creates a lasting object and
 * builds both parts hidden; each update then reads the service's state and fills, shows or hides
 * them, so the service alone decides what is on screen. While a card is up, game time and audio
 * are paused, and the earlier time scale comes back afterwards.
 */
#include "scenes/ad_screen.hpp"

#include <cmath>
#include <string>

#include "art/house_ads.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

constexpr int kSortingOrder = 100;  // over every scene's canvas
constexpr float kBannerHeight = 170;
constexpr engine::Color kBadge = engine::Color::FromBytes(255, 210, 0);
constexpr engine::Color kBadgeText = engine::Color::FromBytes(30, 30, 30);
constexpr engine::Color kWhite = engine::Color::FromBytes(255, 255, 255);
constexpr engine::Color kCloseBack = engine::Color::FromBytes(20, 20, 30, 220);
constexpr engine::Vector2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kTopRight{1, 1}, kTopLeft{0, 1};

// The corners are fractions of the parent, so {0, 0.5} to {1, 1} covers its upper half at any
// screen size.
engine::ui::Image& Fill(engine::Engine& e, engine::Transform& parent, const char* name,
                        engine::Vector2 min, engine::Vector2 max) {
  auto& rect = UiFill(e, name, parent);
  rect.SetAnchors(min, max);
  return rect.gameObject().AddComponent<engine::ui::Image>();
}

// A yellow "AD" badge: every ad says it is one.
void Badge(engine::Engine& e, engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 at,
           float scale) {
  // Box and text grow together: a scale of 0.5 gives a box of 55 by 32 with text of size 22.
  auto& badge =
      flow_ui::Picture(e, parent, "AdBadge", {}, anchor, at, {110 * scale, 64 * scale}, kBadge);
  auto& text = flow_ui::Label(e, badge.gameObject().transform(), "AD", kCentre, {0, 0},
                              {110 * scale, 64 * scale}, 44 * scale, kBadgeText);
  text.outlineWidth = 0;
  text.shadowOffset = {0, 0};
}

engine::Sprite PictureOf(const art::HouseAd& ad) {
  GameAssets* assets = GameAssets::instance;
  if (!assets) return {};
  const auto& skins = assets->art.skins;
  const auto& pictures = assets->art.billboardPictures;
  // The skin wins over the picture. A negative index or one past the end falls through to the next
  // choice and at last to an empty sprite; testing the sign first keeps the cast from turning -1
  // into a huge index.
  if (ad.skin >= 0 && static_cast<size_t>(ad.skin) < skins.size()) return skins[ad.skin].icon;
  if (ad.picture >= 0 && static_cast<size_t>(ad.picture) < pictures.size()) {
    return pictures[ad.picture];
  }
  return {};
}

}  // namespace

AdScreen& AdScreen::Install(engine::Engine& engine, platform::LocalAdService& service) {
  // A later call returns the screen that is already there, which keeps the service it was first
  // given.
  if (!instance) {
    GameAssets::ForLoading(engine);
    engine::GameObject& holder = engine.CreateObject("AdScreen");
    engine.DontDestroyOnLoad(holder);
    auto& canvas = holder.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.screenMatchMode = engine::ui::ScreenMatchMode::Expand;
    holder.AddComponent<engine::ui::RectTransform>();
    AdScreen& screen = holder.AddComponent<AdScreen>();
    screen.service_ = &service;
    screen.Build();
  }
  return *instance;
}

void AdScreen::Build() {
  engine::Engine& e = engine();
  engine::Transform& root = gameObject().transform();

  auto& strip = UiFill(e, "AdBanner", root);
  // Anchored to both bottom corners with no extra width, the strip follows the parent's width and
  // keeps its fixed height.
  strip.SetAnchors({0, 0}, {1, 0});
  strip.SetPivot({0.5f, 0});
  strip.SetSizeDelta({0, kBannerHeight});
  banner_ = &strip.gameObject();
  bannerBack_ = &banner_->AddComponent<engine::ui::Image>();
  engine::Transform& bt = banner_->transform();
  bannerIcon_ =
      &flow_ui::Picture(e, bt, "AdBannerPicture", {}, {0, 0.5f}, {110, 0}, {150, 150}, kWhite);
  bannerText_ = &flow_ui::Label(e, bt, "", kCentre, {40, 0}, {700, 120}, 52, kWhite);
  Badge(e, bt, kTopRight, {-70, -38}, 0.8f);
  banner_->SetActive(false);

  auto& card = UiFill(e, "AdCard", root);
  card_ = &card.gameObject();
  cardTop_ = &Fill(e, card.transform(), "AdCardTop", {0, 0.5f}, {1, 1});
  cardBottom_ = &Fill(e, card.transform(), "AdCardBottom", {0, 0}, {1, 0.5f});
  cardTop_->raycastTarget = cardBottom_->raycastTarget = true;  // the game gets no taps
  engine::Transform& ct = card.transform();
  Badge(e, ct, kTopLeft, {110, -110}, 1.2f);
  headline_ = &flow_ui::Label(e, ct, "", kTop, {0, -380}, {1000, 200}, 84, kWhite);
  cardPicture_ =
      &flow_ui::Picture(e, ct, "AdCardPicture", {}, kCentre, {0, 60}, {640, 640}, kWhite);
  cardPicture_->preserveAspect = true;
  action_ = &flow_ui::Label(e, ct, "", kCentre, {0, -440}, {900, 140}, 72, kWhite);
  // Left of the close button, which takes the top right corner.
  countdown_ = &flow_ui::Label(e, ct, "", kTopRight, {-390, -110}, {440, 100}, 52, kWhite);

  auto& closeBack =
      flow_ui::Picture(e, ct, kCloseButton, {}, kTopRight, {-90, -110}, {120, 120}, kCloseBack);
  close_ = &closeBack.gameObject().AddComponent<engine::ui::Button>();
  // The click changes nothing on the card itself; ShowCard hides it once the service no longer
  // presents an ad.
  close_->onClick.AddListener([this] { service_->ClosePresented(); });
  flow_ui::Label(e, closeBack.gameObject().transform(), "X", kCentre, {0, 0}, {120, 120}, 72,
                 kWhite);
  card_->SetActive(false);
}

void AdScreen::Update() {
  if (!service_) return;
  ShowBanner();
  ShowCard();
  // Called in every update with the current state, since PauseGame itself acts only on a change.
  PauseGame(service_->presented().has_value());
}

void AdScreen::ShowBanner() {
  std::optional<int> shown = service_->bannerShown();
  // A full-screen ad hides the banner without ending it; the strip returns when the card goes.
  banner_->SetActive(shown.has_value() && !service_->presented());
  if (!shown) return;
  const art::HouseAd& ad = art::HouseAdAt(*shown);
  bannerBack_->color = ad.bottom;
  bannerIcon_->sprite = PictureOf(ad);
  bannerText_->text = std::string(ad.headline);
}

void AdScreen::ShowCard() {
  const auto& presented = service_->presented();
  card_->SetActive(presented.has_value());
  // Returns before touching the labels and the close button, which keep their last state under the
  // hidden card.
  if (!presented) return;
  const art::HouseAd& ad = art::HouseAdAt(presented->houseAd);
  cardTop_->color = ad.top;
  cardBottom_->color = ad.bottom;
  cardPicture_->sprite = PictureOf(ad);
  headline_->text = std::string(ad.headline);
  action_->text = std::string(ad.action);
  action_->color = ad.accent;
  double now = service_->now();
  close_->gameObject().SetActive(service_->closeButtonShown());
  // A rewarded ad keeps its reward text even when the close button is showing; the other formats
  // count down to the button and then clear the text.
  if (presented->format == platform::AdFormat::Rewarded) {
    // Rounded up so that the last part of a second still reads 1: with rewardAt at 8 and now at
    // 5.9, the 2.1 seconds left show as 3. The reward text changes when nothing is left.
    int left = static_cast<int>(std::ceil(presented->rewardAt - now));
    countdown_->text = left > 0 ? "REWARD IN " + std::to_string(left) : "REWARD EARNED";
  } else if (!service_->closeButtonShown()) {
    countdown_->text =
        "CLOSE IN " + std::to_string(static_cast<int>(std::ceil(presented->closeAt - now)));
  } else {
    countdown_->text = "";
  }
}

void AdScreen::PauseGame(bool paused) {
  // Keeps a repeated pause from saving the time scale again: the second save would store 0, and
  // the game would stay stopped after the ad.
  if (paused == paused_) return;
  paused_ = paused;
  engine::Time& time = engine().time();
  if (paused) {
    // A game running at 0.5 goes back to 0.5, not to 1.
    savedTimeScale_ = time.timeScale;
    time.timeScale = 0;
  } else {
    time.timeScale = savedTimeScale_;
  }
  // Audio is optional here; without that system the rest of the pause still applies.
  if (auto* audio = engine().GetSystem<engine::Audio>()) audio->SetPaused(paused);
  engine().SetPaused(engine::Engine::PauseReason::Covered, paused);
}

bool AdScreen::visibleCard() const {
  // False until Build has made the card.
  return card_ && card_->activeSelf();
}

engine::ui::Button* AdScreen::visibleCloseButton() const {
  // The card is tested too, because the button's own active flag can stay set after the card is
  // hidden. Build sets the card before the button, so a non-null button means the card exists.
  if (!close_ || !card_->activeSelf() || !close_->gameObject().activeSelf()) return nullptr;
  return close_;
}

}  // namespace scenes
