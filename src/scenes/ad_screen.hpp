#pragma once
// The local ad service on screen, kept across scene loads: the banner as a strip along the
// bottom edge, full-screen ads as a card with their house ad, an "AD" badge, the countdown
// and the close button. While a full-screen ad shows, the game, its time and its music are
// paused the way a phone pauses an app under an ad, and resumed when it closes.
#include "engine/core/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "platform/local_ads.hpp"

namespace scenes {

class AdScreen : public engine::Component, public engine::SharedInstance<AdScreen> {
 public:
  static constexpr const char* kCloseButton = "AdClose";

  void Awake() override { SetInstance(this); }
  void Update() override;

  // Whether a full-screen ad's card is on the screen.
  bool visibleCard() const;
  // The close button while it shows, else none.
  engine::ui::Button* visibleCloseButton() const;

  static AdScreen& Install(engine::Engine& engine, platform::LocalAdService& service);

 private:
  void Build();
  void ShowBanner();
  void ShowCard();
  void PauseGame(bool paused);

  platform::LocalAdService* service_ = nullptr;
  engine::GameObject* banner_ = nullptr;
  engine::ui::Image* bannerBack_ = nullptr;
  engine::ui::Image* bannerIcon_ = nullptr;
  engine::ui::Text* bannerText_ = nullptr;
  engine::GameObject* card_ = nullptr;
  engine::ui::Image* cardTop_ = nullptr;
  engine::ui::Image* cardBottom_ = nullptr;
  engine::ui::Image* cardPicture_ = nullptr;
  engine::ui::Text* headline_ = nullptr;
  engine::ui::Text* action_ = nullptr;
  engine::ui::Text* countdown_ = nullptr;
  engine::ui::Button* close_ = nullptr;
  bool paused_ = false;
  float savedTimeScale_ = 1;
};

}  // namespace scenes
