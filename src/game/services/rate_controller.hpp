#pragma once
// Asks the player to rate the game. Each time its scene starts it checks whether the
// rating panel opens: first at a set level, then every set number of checks, never again
// once the player has gone to rate. The player picks one to five stars; the rate button
// then sends the player to the game's store page.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine::ui {
class Button;
}

namespace game {

class AttentionPulse;

class RateController : public engine::Component, public engine::SharedInstance<RateController> {
 public:
  static constexpr const char* kStorePrefix = "market://details?id=";
  static constexpr const char* kPosition = "Main Menu";
  static constexpr float kOpenFrom = 0.7f;
  static constexpr float kOpenOvershoot = 1.07f;
  static constexpr float kOpenSeconds = 0.2f;
  static constexpr float kSettleSeconds = 0.1f;
  static constexpr float kCloseSeconds = 0.2f;

  // First star first; each has child objects that show the star as chosen.
  std::vector<engine::ui::Button*> starButton;
  engine::ui::Button* btnRate = nullptr;
  engine::ui::Button* btnRateAnim = nullptr;
  AttentionPulse* animRate = nullptr;
  engine::GameObject* RatePanel = nullptr;
  engine::GameObject* Content = nullptr;
  int32_t rateValue = 0;

  void Awake() override;
  void Start() override;

  void CheckRate();
  void OpenRatePanel();
  void CloseRatePanel();
  void RateApplication(int rate);
  void RateInApp();

  // The store page of this game.
  static std::string StoreAddress();

 private:
  void ShowPanel(bool shown);
};

}  // namespace game
