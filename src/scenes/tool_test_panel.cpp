// The tester's panel of "MainMenu", a card in the upper half of the screen: the level
// field with its load button, one button per scenery set, unlock all and remove ads,
// and a grid of opponent toggles (rarity initial and id, a check mark while chosen).
#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "game/match/arena.hpp"
#include "game/match/tester_panel.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/rewards/shop_item.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/main_menu_tools.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Vector2;
using game::PlayerPrefsManager;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
// Above the screen centre, where the automatic tap to play lands.
constexpr Vector2 kPanelPosition{0, -490};
// With its centre 490 below the top edge the card reaches from 50 to 930, which ends 30 above the
// screen centre at 960.
constexpr Vector2 kPanelSize{1040, 880};
constexpr Color kPanelColor = Color::FromBytes(20, 24, 40, 235);
constexpr Color kTextColor = Color::FromBytes(255, 255, 255);
constexpr Color kFieldColor = Color::FromBytes(245, 245, 250);
constexpr Color kFieldText = Color::FromBytes(30, 30, 50);
constexpr Color kHintText = Color::FromBytes(140, 140, 160);
constexpr Color kButtonColor = Color::FromBytes(70, 140, 235);
constexpr Color kUnlockColor = Color::FromBytes(255, 170, 40);
constexpr Color kAdsColor = Color::FromBytes(240, 90, 90);
constexpr Color kCheckColor = Color::FromBytes(60, 220, 120);
constexpr float kTitleFont = 56;
constexpr float kButtonFont = 46;
// Heights of the row centres, measured from the middle of the card, whose edges are at 440 and
// -440.
constexpr float kRowTitle = 385, kRowLevel = 285, kRowScenery = 170, kRowActions = 55;
constexpr Vector2 kFieldPosition{-170, kRowLevel};
constexpr Vector2 kFieldSize{560, 110};
// Six digits give at most 999999, well within an int.
constexpr int kLevelDigits = 6;
constexpr Vector2 kLoadPosition{300, kRowLevel};
constexpr Vector2 kLoadSize{300, 110};
constexpr Vector2 kSceneryLabelPosition{-370, kRowScenery};
constexpr Vector2 kSceneryLabelSize{240, 100};
// Six scenery buttons fit: the sixth ends at x = 418, while a seventh would end at 528, beyond the
// card's edge at 520.
constexpr float kSceneryFirstX = -180, kSceneryStep = 110;
constexpr Vector2 kSceneryButton{96, 96};
constexpr Vector2 kActionSize{470, 110};
constexpr float kActionX = 250;
constexpr int kPickerColumns = 6;
// Four rows of pickers fit, 24 in all: the fourth is centred at -360 and ends at -403, above the
// card's lower edge at -440.
constexpr float kPickerStep = 160, kPickerRowStep = 100, kPickerFirstY = -60;
constexpr Vector2 kPickerSize{146, 86};
constexpr Vector2 kCheckSize{56, 56};
constexpr Vector2 kCheckPosition{42, 12};
constexpr float kPickerFont = 40;

Color RarityColor(PlayerPrefsManager::TypePlayer rarity) {
  switch (rarity) {
    case PlayerPrefsManager::TypePlayer::Common:
      return Color::FromBytes(120, 130, 150);
    case PlayerPrefsManager::TypePlayer::Rare:
      return Color::FromBytes(60, 120, 220);
    case PlayerPrefsManager::TypePlayer::Epic:
      return Color::FromBytes(160, 70, 210);
    case PlayerPrefsManager::TypePlayer::Legend:
      return Color::FromBytes(230, 150, 30);
  }
  // Reached only by a value outside the four listed rarities; a new rarity shows up white until it
  // gets a case.
  return Color::white();
}

engine::ui::Button& TextButton(engine::Engine& e, const GameAssets& assets,
                               engine::Transform& parent, const std::string& name,
                               const std::string& text, Vector2 position, Vector2 size,
                               Color color) {
  // The label gives up its taps so that they land on the picture, which carries the button. The
  // caller attaches the listener to the returned button.
  auto& image = flow_ui::Picture(e, parent, name, assets.art.panel, kCentre, position, size, color);
  flow_ui::Label(e, image.transform(), text, kCentre, {}, size, kButtonFont, kTextColor)
      .raycastTarget = false;
  return image.gameObject().AddComponent<engine::ui::Button>();
}

// Puts an input field on a coloured back with two texts that fill it: one for what is typed, one
// for the hint. Both are out of the way of taps, so the field itself receives them.
engine::ui::InputField& LevelField(engine::Engine& e, engine::Transform& parent) {
  auto& back = flow_ui::Picture(e, parent, "InputLevel", {}, kCentre, kFieldPosition, kFieldSize,
                                kFieldColor);
  auto& field = back.gameObject().AddComponent<engine::ui::InputField>();
  field.contentType = engine::ui::ContentType::IntegerNumber;
  field.characterLimit = kLevelDigits;
  auto& text = UiFill(e, "Text", back.transform()).gameObject().AddComponent<engine::ui::Text>();
  text.color = kFieldText;
  text.fontSize = kButtonFont;
  text.raycastTarget = false;
  // The field must be told which of its two texts is which, as both are plain children.
  field.SetTextComponent(&text);
  auto& hint =
      UiFill(e, "Placeholder", back.transform()).gameObject().AddComponent<engine::ui::Text>();
  hint.text = "Level";
  hint.color = kHintText;
  hint.fontSize = kButtonFont;
  hint.raycastTarget = false;
  field.SetPlaceholder(&hint);
  return field;
}

void SceneryButtons(engine::Engine& e, const GameAssets& assets, engine::Transform& parent,
                    game::ToolTest& tool, int count) {
  flow_ui::Label(e, parent, "SCENERY", kCentre, kSceneryLabelPosition, kSceneryLabelSize,
                 kButtonFont, kTextColor);
  // Names and captions count from 1 but the index passed on counts from 0, so the button "3" asks
  // for scenery 2. The listener takes k by value because the loop variable is gone by the time of
  // the tap.
  for (int k = 0; k < count; ++k) {
    Vector2 at{kSceneryFirstX + k * kSceneryStep, kRowScenery};
    TextButton(e, assets, parent, "ButtonToolScenery" + std::to_string(k + 1),
               std::to_string(k + 1), at, kSceneryButton, kButtonColor)
        .onClick.AddListener([&tool, k] { tool.GetEnviroment(k); });
  }
}

void Pickers(engine::Engine& e, const GameAssets& assets, engine::Transform& parent,
             game::ToolTest& tool) {
  int k = 0;
  for (const game::EnemyInfor& infor : assets.levelResource.ListEnemy) {
    // Entries without a prefab are passed over before k is raised, so they leave no hole in the
    // grid.
    if (!infor.PrefabEnemy) continue;
    std::string rarity(game::NameOf(infor.typeEnemy));
    int row = k / kPickerColumns, column = k % kPickerColumns;
    ++k;
    // Columns are centred on the card: picker 7 is row 1, column 1, so x = (1 - 2.5) * 160 = -240
    // and y = -60 - 100 = -160.
    Vector2 at{(column - (kPickerColumns - 1) / 2.0f) * kPickerStep,
               kPickerFirstY - row * kPickerRowStep};
    auto& back =
        flow_ui::Picture(e, parent, "Picker" + rarity + std::to_string(infor.id), assets.art.panel,
                         kCentre, at, kPickerSize, RarityColor(infor.typeEnemy));
    // A short caption such as "R2", moved left to leave room for the check mark on the right.
    flow_ui::Label(e, back.transform(), rarity.substr(0, 1) + std::to_string(infor.id), kCentre,
                   {-18, 0}, kPickerSize, kPickerFont, kTextColor)
        .raycastTarget = false;
    auto& check = flow_ui::Picture(e, back.transform(), "Check", flow_ui::Icon(assets, "Check"),
                                   kCentre, kCheckPosition, kCheckSize, kCheckColor);
    check.raycastTarget = false;
    auto& toggle = back.gameObject().AddComponent<engine::ui::Toggle>();
    // Ties the check mark to the toggle, which shows it only while it is on.
    toggle.SetGraphic(&check);
    auto& picker = back.gameObject().AddComponent<game::EnemyPicker>();
    picker.toolTest = &tool;
    picker.enemyInfor = infor;
  }
}

// The reward skins: every skin of the art but the one every player starts with.
// The skins the reward list hands out, in its order.
std::vector<game::RewardSkin> RewardSkins(const GameAssets& assets) {
  // Takes over the list as it stands: the order is kept and repeated entries stay repeated.
  std::vector<game::RewardSkin> skins;
  for (const game::LevelReward& entry : assets.rewards.ListRewardData) {
    skins.push_back({entry.PlayerType, entry.id});
  }
  return skins;
}

// After an unlock-all the shop's cells re-read their stored status and redraw, and only
// cash for a video stays on offer.
void RefreshShop() {
  // The shop is looked up at the time of the call, so it does not matter whether it was built
  // before or after this panel. Without a shop there is nothing to refresh.
  game::ShopController* shop = game::ShopController::instance;
  if (!shop || !shop->ShopPanel) return;
  // The argument true includes inactive objects. The cells of closed tabs, and of a closed shop,
  // would otherwise keep their old status.
  for (game::ShopItem* item : shop->ShopPanel->GetComponentsInChildren<game::ShopItem>(true)) {
    item->CheckUnlock();
  }
  // The third flag stands for the cash video button.
  shop->ActiveButtons(false, false, true, false);
}

}  // namespace

// Builds the card on the existing canvas, creates the ToolTest that does the work, and connects
// each control to it. The tool's panel, arena controller, reward skins and refresh function are
// set before the controls that call it.
void BuildToolTestPanel(engine::Engine& e, const GameAssets& assets, const ArenaRefs& arena) {
  engine::GameObject* canvas = e.Find("Canvas");
  if (!canvas) {
    engine::Log("BuildToolTestPanel: no canvas; no test panel");
    return;
  }
  auto& panel = flow_ui::Picture(e, canvas->transform(), "ToolTestPanel", {}, kTop, kPanelPosition,
                                 kPanelSize, kPanelColor);
  engine::Transform& card = panel.transform();
  // Lives on an object of its own, so it stays active while the card is hidden. The listeners hold
  // it by reference, so it must last as long as the buttons do.
  auto& tool = e.CreateObject("ToolTest").AddComponent<game::ToolTest>();
  tool.panel = &panel.gameObject();
  tool.enviromentController = arena.enviromentController;
  tool.rewardSkins = RewardSkins(assets);
  tool.refreshShop = RefreshShop;
  flow_ui::Label(e, card, "TEST TOOL", kCentre, {0, kRowTitle}, {1000, 90}, kTitleFont, kTextColor);

  tool.inputLevel = &LevelField(e, card);
  TextButton(e, assets, card, "ButtonToolLoadLevel", "LOAD", kLoadPosition, kLoadSize, kButtonColor)
      .onClick.AddListener([&tool] { tool.LoadLevel(); });
  // Without an environment controller the count is zero: the row keeps its caption but gets no
  // buttons.
  int sceneries = arena.enviromentController
                      ? static_cast<int>(arena.enviromentController->ListEnvironment.size())
                      : 0;
  SceneryButtons(e, assets, card, tool, sceneries);
  TextButton(e, assets, card, "ButtonToolUnlockAll", "UNLOCK ALL", {-kActionX, kRowActions},
             kActionSize, kUnlockColor)
      .onClick.AddListener([&tool] { tool.UnlockAllShop(); });
  TextButton(e, assets, card, "ButtonToolRemoveAds", "REMOVE ADS", {kActionX, kRowActions},
             kActionSize, kAdsColor)
      .onClick.AddListener([&tool] { tool.RemoveAds(); });
  Pickers(e, assets, card, tool);
  // Hidden last, once every control is in place; the tool keeps the pointer to the panel.
  panel.gameObject().SetActive(false);
}

}  // namespace scenes
