// The skin shop of "MainMenu". The button sits on the tap-to-play area (so it takes its
// own taps) and the panel over the lower part of the screen, leaving the character in
// view above it.
#include "scenes/shop_panel.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/rewards/button_open_shop.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/rewards/shop_item.hpp"
#include "game/rewards/shop_tab.hpp"
#include "game/rewards/total_cash.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/skin_rarity.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Button;
using engine::ui::Image;
using TypePlayer = game::PlayerPrefsManager::TypePlayer;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
// The sheet sits above the banner strip at the bottom of the screen.
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kBottomLeft{0, 0};

constexpr Vector2 kOpenButtonPosition{130, 900};  // beside the floor, above the controls help
constexpr Vector2 kOpenButtonSize{190, 190};
constexpr Color kOpenButtonColor = Color::FromBytes(255, 150, 60);

constexpr Vector2 kSheetPosition{0, 525};
constexpr Vector2 kSheetSize{1060, 690};
constexpr Color kSheetColor = Color::FromBytes(70, 60, 150, 235);

// The tab row is centred on the sheet; more tabs than fit at full width share its width.
constexpr float kTabY = 630;
// Four tabs fill the row exactly at this step (4 x 262 = 1048); from five on PlaceTab narrows
// them.
constexpr float kTabStep = 262;
constexpr float kTabRowWidth = 1048;
constexpr float kTabGap = 12;
constexpr float kTabHeight = 100;
constexpr float kTabFont = 44;
constexpr Color kTabActive = Color::FromBytes(255, 255, 255);
constexpr Color kTabInactive = Color::FromBytes(60, 50, 110);
constexpr Color kTabNameColors[] = {
    Color::FromBytes(120, 230, 140), Color::FromBytes(110, 190, 255),
    Color::FromBytes(220, 130, 255), Color::FromBytes(255, 200, 60)};

constexpr int kGridColumns = 3;
constexpr Vector2 kGridOrigin{-230, 470};  // centre of the first cell
// The second value is negative because rows run downwards. Cells of 200 leave 30 units between
// columns but only 5 between rows.
constexpr Vector2 kGridStep{230, -205};
constexpr Vector2 kCellSize{200, 200};
// Larger than the cell by 11 units on each side; that rim is what shows of the frame around the
// cell's back.
constexpr Vector2 kFrameSize{222, 222};
constexpr Vector2 kPortraitSize{160, 160};
constexpr Color kFrameColor = Color::FromBytes(255, 220, 60);
constexpr Color kLockedCell = Color::FromBytes(95, 90, 125);
constexpr Vector2 kVideoBoxPosition{0, -76};
constexpr Vector2 kVideoBoxSize{160, 54};
constexpr Color kVideoBoxColor = Color::FromBytes(235, 70, 90);
constexpr Vector2 kVideoIconPosition{-48, 0};
constexpr Vector2 kVideoIconSize{42, 42};
constexpr Vector2 kVideoTextPosition{22, 0};
constexpr Vector2 kVideoTextSize{100, 50};
constexpr float kVideoFont = 34;

constexpr float kActionY = 85;
constexpr Vector2 kActionLeft{-262, kActionY};  // button 1; button 3 on the other tabs
constexpr Vector2 kActionRight{262, kActionY};  // button 2
constexpr Vector2 kActionMiddle{0, kActionY};   // button 4; button 3 alone
constexpr Vector2 kActionSize{460, 120};
constexpr float kActionFont = 42;
constexpr Vector2 kActionIconPosition{-160, 0};
constexpr Vector2 kActionIconSize{70, 70};
constexpr Vector2 kActionTextPosition{40, 0};
constexpr Vector2 kActionTextSize{320, 110};
constexpr Color kRandomVideoColor = Color::FromBytes(235, 70, 90);
constexpr Color kRandomCashColor = Color::FromBytes(90, 200, 110);
constexpr Color kCashVideoColor = Color::FromBytes(255, 170, 40);
constexpr Color kUnlockVideoColor = Color::FromBytes(235, 70, 90);
constexpr Color kGreyColor = Color::FromBytes(150, 150, 160);

constexpr Vector2 kClosePosition{110, -110};
constexpr Vector2 kCloseSize{140, 140};
constexpr Color kCloseColor = Color::FromBytes(240, 90, 90);
constexpr Vector2 kCashPosition{-200, -110};
constexpr Vector2 kCashSize{320, 110};
constexpr Vector2 kCoinPosition{-110, 0};
constexpr Vector2 kCoinSize{80, 80};
constexpr float kCashFont = 60;
constexpr Color kCashBack = Color::FromBytes(40, 30, 80, 200);
constexpr Color kCashText = Color::FromBytes(255, 220, 80);

// The character's stand in the shop faces the shop camera; a flat glowing disc lights it.
constexpr Vector3 kStandFacing{0, 180, 0};
constexpr Vector3 kLightScale{2.4f, 0.02f, 2.4f};
constexpr Color kLightColor = Color::FromBytes(255, 240, 170);

constexpr float kTimeRandom = 3;

// ---- pictures --------------------------------------------------------------------

// The panel picture of the art in one colour, uploaded once per run under its name.
engine::Sprite PanelIn(engine::Engine& e, const GameAssets& assets, const std::string& name,
                       Color color) {
  // Without a renderer there is nothing to upload to, so callers get an empty sprite and still
  // build their objects.
  engine::Renderer* renderer = engine::Renderer::Of(e);
  if (!renderer) return {};
  // The colour is not part of the key. A name must therefore stand for one colour: a second call
  // with the same name and another colour gets the first picture back.
  std::string key = "Shop/" + name;
  if (engine::Texture found = renderer->FindTexture(key)) return found;
  engine::Image image = assets.library.ui.panel;
  const float tint[3] = {color.r, color.g, color.b};
  // Each colour byte is multiplied and cut to a whole number, so 201 at a tint of 0.5 becomes 100.
  // The fourth byte of each pixel stays as it is, and so does the tint's own alpha go unused.
  // Tints must lie in 0..1 for the result to fit a byte.
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    for (int k = 0; k < 3; ++k) {
      image.rgba[i + k] = static_cast<uint8_t>(image.rgba[i + k] * tint[k]);
    }
  }
  return renderer->AddTexture(image, {}, key);
}

engine::Sprite Portrait(const GameAssets& assets, TypePlayer rarity, int id) {
  if (assets.art.skins.empty()) return {};  // no renderer: nothing uploaded
  // A skin that the art lacks gives an empty sprite, not an error.
  const SkinArt* skin = assets.art.FindSkin(ArtRarity(rarity), id);
  return skin ? skin->icon : engine::Sprite{};
}

Color Badge(const GameAssets& assets, TypePlayer rarity, int id) {
  // Looks in the library and not in the uploaded art, so the colour does not depend on a renderer.
  // An unknown skin gets the grey of a locked cell.
  const art::Skin* skin = assets.library.FindSkin(ArtRarity(rarity), id);
  return skin ? skin->badge : kLockedCell;
}

// A button of a coloured panel picture; white so that the picture's colour shows.
Button& PanelButton(engine::Engine& e, Transform& parent, const std::string& name,
                    engine::Sprite sprite, Vector2 anchor, Vector2 position, Vector2 size) {
  auto& image = flow_ui::Picture(e, parent, name, sprite, anchor, position, size, Color::white());
  image.type = engine::ui::ImageType::Sliced;
  // The button goes on the same object as its picture; BuildTab counts on that when it fetches the
  // header's Image.
  return image.gameObject().AddComponent<Button>();
}

// ---- parts -------------------------------------------------------------------------

struct ActionButton {
  // Carries what Action made over to BuildActions. The pointers refer to components in the scene,
  // so the struct owns nothing and may be dropped after its values are handed on.
  Button* button;
  engine::Sprite normal;
  engine::ui::Text* text;
};

// Builds one button at the foot of the sheet. The object's name also names its tinted picture, so
// each action needs a name of its own or it would share another one's colour.
ActionButton Action(engine::Engine& e, const GameAssets& assets, Transform& parent,
                    const char* name, Vector2 at, Color color, const char* icon,
                    const std::string& text) {
  engine::Sprite normal = PanelIn(e, assets, name, color);
  Button& button = PanelButton(e, parent, name, normal, kBottom, at, kActionSize);
  flow_ui::Picture(e, button.transform(), "Icon", flow_ui::Icon(assets, icon), kCentre,
                   kActionIconPosition, kActionIconSize, Color::white());
  auto& label = flow_ui::Label(e, button.transform(), text, kCentre, kActionTextPosition,
                               kActionTextSize, kActionFont, Color::white());
  // Starts hidden; which actions are on offer is decided later, through the controller that
  // BuildActions fills in.
  button.gameObject().SetActive(false);
  return {&button, normal, &label};
}

// Makes the four actions, then gives the controller their buttons and pictures. The random video
// and cash video buttons sit in the same spot, so the two must not be shown together.
void BuildActions(engine::Engine& e, const GameAssets& assets, Transform& sheet,
                  game::ShopController& shop) {
  ActionButton randomVideo = Action(e, assets, sheet, "UnlockRandomButtonVideo", kActionLeft,
                                    kRandomVideoColor, "Video", "RANDOM");
  ActionButton randomCash = Action(e, assets, sheet, "UnlockCashRandomButton", kActionRight,
                                   kRandomCashColor, "Lock", "0");
  ActionButton cashVideo =
      Action(e, assets, sheet, "CashButtonVideo", kActionLeft, kCashVideoColor, "Video", "+200");
  ActionButton unlockVideo = Action(e, assets, sheet, "UnlockButtonVideo", kActionMiddle,
                                    kUnlockVideoColor, "Video", "UNLOCK");
  shop.UnlockRandomButtonVideo = randomVideo.button;
  shop.spUnlockRandomButtonVideo = randomVideo.normal;
  shop.UnlockCashRandomButton = randomCash.button;
  shop.spUnlockCashRandomButton = randomCash.normal;
  shop.CashButtonVideo = cashVideo.button;
  shop.spCashButtonVideo = cashVideo.normal;
  shop.UnlockButtonVideo = unlockVideo.button;
  // One grey picture serves as the alternative to the coloured ones, whose sprites are stored per
  // button above.
  shop.spButtonGrey = PanelIn(e, assets, "ButtonGrey", kGreyColor);
  // This text alone is handed over because its "0" is a placeholder for a price, which each tab
  // holds in unlockCashRandomValue. The other labels are fixed.
  shop.textUnlockCashRandomValue = randomCash.text;
  // The listeners hold the controller by reference. It sits on the panel above these buttons in
  // the hierarchy, so it has to live as long as they do.
  randomVideo.button->onClick.AddListener([&shop] { shop.ButtonVideoUnlockRandom(); });
  randomCash.button->onClick.AddListener([&shop] { shop.ButtonCashUnLockRandom(); });
  cashVideo.button->onClick.AddListener([&shop] { shop.ButtonCashVideo(); });
  unlockVideo.button->onClick.AddListener([&shop] { shop.ButtonUnlockVideo(); });
}

// Builds the cell for one skin: selection frame, coloured back, portrait and video counter, and
// then the ShopItem that is given pointers to them. The order of the children matters, as later
// ones draw over earlier ones.
game::ShopItem& BuildCell(engine::Engine& e, const GameAssets& assets, Transform& container,
                          game::ShopTab& tab, int index, const game::ShopCellData& data) {
  // Skin ids count from 1 while the grid index counts from 0. The id picks the badge colour and
  // the portrait, so a cell's place in the data decides which skin it shows.
  const int id = index + 1;
  const std::string rarity(game::NameOf(tab.typePlayer));
  // Fills row by row: index 4 is column 1 of row 1, so its centre is at x = -230 + 230 = 0 and y =
  // 470 - 205 = 265.
  Vector2 at{kGridOrigin.x + kGridStep.x * static_cast<float>(index % kGridColumns),
             kGridOrigin.y + kGridStep.y * static_cast<float>(index / kGridColumns)};
  auto& root = UiRect(e, "Cell" + rarity + std::to_string(id), container, kBottom, at, kCellSize);
  GameObject& cell = root.gameObject();
  auto& frame = flow_ui::Picture(e, root.transform(), "FrameSelected",
                                 PanelIn(e, assets, "Frame", kFrameColor), kCentre, {}, kFrameSize,
                                 Color::white());
  frame.type = engine::ui::ImageType::Sliced;
  // Made before the back so that only its rim shows, and hidden until the cell is selected.
  frame.gameObject().SetActive(false);
  auto& back = flow_ui::Picture(e, root.transform(), "Back", assets.art.panel, kCentre, {},
                                kCellSize, Badge(assets, tab.typePlayer, id));
  back.type = engine::ui::ImageType::Sliced;
  back.raycastTarget = false;
  // Has no sprite yet. The item receives both the portrait and the lock picture below and puts one
  // of them here.
  auto& avt =
      flow_ui::Picture(e, root.transform(), "Avt", {}, kCentre, {}, kPortraitSize, Color::white());
  avt.preserveAspect = true;
  avt.raycastTarget = false;
  auto& box = flow_ui::Picture(e, root.transform(), "BoxWatchVideo", assets.art.panel, kCentre,
                               kVideoBoxPosition, kVideoBoxSize, kVideoBoxColor);
  box.type = engine::ui::ImageType::Sliced;
  box.raycastTarget = false;
  flow_ui::Picture(e, box.transform(), "Icon", flow_ui::Icon(assets, "Video"), kCentre,
                   kVideoIconPosition, kVideoIconSize, Color::white())
      .raycastTarget = false;
  // A first text such as "0/3" for a skin that takes three videos. The item keeps the label and
  // the amount, so it can write the progress later.
  auto& count = flow_ui::Label(e, box.transform(), "0/" + std::to_string(data.amountVideo), kCentre,
                               kVideoTextPosition, kVideoTextSize, kVideoFont, Color::white());
  box.gameObject().SetActive(false);
  // The whole cell takes the tap.
  cell.AddComponent<Image>().color = Color::clear();
  // No listener is attached here, unlike for the action buttons; the item on the same object is
  // what ties the cell to its tab and controller.
  cell.AddComponent<Button>();
  auto& item = cell.AddComponent<game::ShopItem>();
  item.shopController = tab.shopController;
  item.shopTab = &tab;
  item.FrameSelected = &frame.gameObject();
  item.Avt = &avt;
  item.UnlockAvt = Portrait(assets, tab.typePlayer, id);
  item.LockAvt = flow_ui::Icon(assets, "Lock");
  item.BoxWatchVideo = &box.gameObject();
  item.amountVideo = data.amountVideo;
  item.textAmount = &count;
  return item;
}

// Where tab `column` of `count` sits on the sheet, and its size.
struct TabPlace {
  // Measured from the middle of the sheet's lower edge.
  Vector2 at;
  Vector2 size;
};

TabPlace PlaceTab(int column, int count) {
  // Five tabs get a step of 1048 / 5 = 209.6 instead of 262. The lower bound of 1 keeps a count of
  // zero from dividing by zero.
  const float step = std::min(kTabStep, kTabRowWidth / static_cast<float>(std::max(count, 1)));
  // Spreads the columns evenly around zero: with four tabs column 0 is at -1.5 steps, x = -393,
  // and column 3 at 393. Each tab is 250 wide, the step less the gap.
  const float fromCentre = static_cast<float>(column) - static_cast<float>(count - 1) / 2;
  return {{step * fromCentre, kTabY}, {step - kTabGap, kTabHeight}};
}

// Builds one rarity's header and, beside it under the sheet, a container with its cells. The
// header carries the ShopTab, which is filled in before the cells because each cell takes its
// controller and rarity from it.
void BuildTab(engine::Engine& e, const GameAssets& assets, Transform& sheet,
              game::ShopController& shop, const game::ShopTabData& data, TabPlace place) {
  const std::string rarity(game::NameOf(data.typePlayer));
  // The name is the same for every tab, so the first call uploads the picture and the later ones
  // find it.
  engine::Sprite inactive = PanelIn(e, assets, "TabInactive", kTabInactive);
  Button& header = PanelButton(e, sheet, "Tab" + rarity, inactive, kBottom, place.at, place.size);
  auto& name = flow_ui::Label(e, header.transform(), rarity, kCentre, {}, place.size, kTabFont,
                              Color::white());
  auto& tab = header.gameObject().AddComponent<game::ShopTab>();
  tab.typePlayer = data.typePlayer;
  tab.shopController = &shop;
  // The remainder keeps the index inside the table if there are ever more rarities than colours;
  // the fifth would reuse the first colour.
  tab.textColor = kTabNameColors[static_cast<int>(data.typePlayer) % std::size(kTabNameColors)];
  tab.textNameTab = &name;
  tab.DeActiveTab = inactive;
  tab.imgTab = header.GetComponent<Image>();
  tab.unlockCashRandomValue = data.unlockCashRandomValue;

  // Each container covers the whole sheet, so the grids of all tabs lie on top of each other and
  // only one may be active at a time.
  auto& container = UiFill(e, "Items" + rarity, sheet);
  for (size_t k = 0; k < data.cells.size(); ++k) {
    // Cell k holds skin k + 1: a skin the game has no character for ends the tab there.
    std::string path = "Players/" + rarity + std::to_string(k + 1);
    // Stops at the first gap instead of skipping it, so the cells stay numbered without holes. If
    // skin 7 is missing from nine cells, six are built, even if skin 8 exists.
    if (!e.resources().Has(path)) {
      engine::Log("shop data: the ", rarity, " tab names skin ", k + 1, ", which does not exist; ",
                  "the tab shows ", k, " cells");
      break;
    }
    tab.ListItem.push_back(
        &BuildCell(e, assets, container.transform(), tab, static_cast<int>(k), data.cells[k]));
  }
  // Counts the cells really built, which can be fewer than the data lists.
  tab.AmountItems = static_cast<int>(tab.ListItem.size());
  tab.ItemsParent = &container.gameObject();
  container.gameObject().SetActive(false);
}

// Adds the close button and the cash counter to the panel itself, outside the sheet. Must run
// after BuildActions: the start point of the flying cash is the cash video button, and without it
// the counter's own place is used.
void BuildTopBar(engine::Engine& e, const GameAssets& assets, Transform& panel,
                 game::ShopController& shop) {
  Button& close = PanelButton(e, panel, "ButtonCloseShop", PanelIn(e, assets, "Close", kCloseColor),
                              kTopLeft, kClosePosition, kCloseSize);
  flow_ui::Picture(e, close.transform(), "Icon", flow_ui::Icon(assets, "Close"), kCentre, {},
                   kActionIconSize, Color::white());
  close.onClick.AddListener([&shop] { shop.CloseShopPanel(); });

  auto& cash = flow_ui::Picture(e, panel, "Cash", assets.art.panel, kTopRight, kCashPosition,
                                kCashSize, kCashBack);
  cash.type = engine::ui::ImageType::Sliced;
  flow_ui::Picture(e, cash.transform(), "Coin", assets.art.coin, kCentre, kCoinPosition, kCoinSize,
                   Color::white());
  auto& counter = cash.gameObject().AddComponent<game::TotalCash>();
  // The "0" only holds the place until the counter writes the real sum.
  counter.textCash = &flow_ui::Label(e, cash.transform(), "0", kCentre, {40, 0}, {220, kCashSize.y},
                                     kCashFont, kCashText);
  shop.totalCash = &counter;
  // Cash for a video bursts out of its button and flies into the counter.
  shop.StartPos = shop.CashButtonVideo ? &shop.CashButtonVideo->transform() : &cash.transform();
  shop.parentCash = &cash.transform();
}

// Turns the character's stand towards the shop camera and puts the glowing disc at its position.
// This changes the stand itself, not just the new object. Without a stand the disc lands at the
// origin.
GameObject& BuildLight(engine::Engine& e, const GameAssets& assets,
                       const game::GamePlayController& controller) {
  Vector3 at{};
  if (Transform* stand = controller.PlayerPosInShop) {
    stand->SetRotation(engine::Quaternion::Euler(kStandFacing.x, kStandFacing.y, kStandFacing.z));
    at = stand->position();
  }
  // Created as a scene object of its own, not under the panel, so hiding the panel does not hide
  // it. That is why its pointer goes to both the controller and the open button.
  GameObject& light = e.CreateObject("LightShop");
  light.transform().SetPosition(at);
  light.transform().SetLocalScale(kLightScale);
  // The last argument makes the disc unlit, so it shows its full colour whatever the scene's
  // lighting.
  AddMesh(light, assets.art.meshes.cylinder, kLightColor, {}, true);
  return light;
}

}  // namespace

// Builds the whole shop into a menu that must already have its canvas, main screen and tap-to-play
// button, as they are looked up by name. The controller comes first because the tabs, actions and
// top bar all store a pointer to it or fill its fields.
void BuildShop(engine::Engine& e, const GameAssets& assets, game::GamePlayController& controller) {
  GameObject* canvas = e.Find("Canvas");
  GameObject* mainScreen = e.Find("MainScreen");
  GameObject* tap = e.Find("ButtonTapToPlay");
  // Checked before anything is created, so a missing object leaves no half-built shop behind.
  if (!canvas || !mainScreen || !tap) {
    engine::Log("BuildShop: no canvas, main screen or tap-to-play button; no shop");
    return;
  }
  auto& panel = UiFill(e, "ShopPanel", canvas->transform());
  // Gives the panel a graphic over the whole canvas that draws nothing, so the character stays in
  // view.
  panel.gameObject().AddComponent<Image>().color = Color::clear();
  auto& shop = panel.gameObject().AddComponent<game::ShopController>();
  shop.ActiveTab = PanelIn(e, assets, "TabActive", kTabActive);
  shop.ShopPanel = &panel.gameObject();
  shop.MainScreen = mainScreen;
  shop.timeRandom = kTimeRandom;

  auto& sheet = flow_ui::Picture(e, panel.transform(), "Sheet", assets.art.panel, kBottom,
                                 kSheetPosition, kSheetSize, kSheetColor);
  sheet.type = engine::ui::ImageType::Sliced;
  const int tabs = static_cast<int>(assets.shop.tabs.size());
  // With no tabs in the data the loop does nothing, and the sheet still gets its action buttons.
  for (int k = 0; k < tabs; ++k) {
    BuildTab(e, assets, sheet.transform(), shop, assets.shop.tabs[k], PlaceTab(k, tabs));
  }
  // After the cells: the buttons, and a popup floating up from one, draw over them.
  BuildActions(e, assets, sheet.transform(), shop);
  // Reads the cash video button that BuildActions has just stored in the controller.
  BuildTopBar(e, assets, panel.transform(), shop);
  // Has to be set before the open button is built below, which copies this pointer.
  shop.LightShop = &BuildLight(e, assets, controller);
  panel.gameObject().SetActive(false);

  Button& open = PanelButton(e, tap->transform(), "ButtonShop",
                             PanelIn(e, assets, "OpenShop", kOpenButtonColor), kBottomLeft,
                             kOpenButtonPosition, kOpenButtonSize);
  flow_ui::Picture(e, open.transform(), "Icon", flow_ui::Icon(assets, "Star"), kCentre, {0, 16},
                   {110, 110}, Color::white());
  flow_ui::Label(e, open.transform(), "SHOP", kCentre, {0, -62}, {190, 60}, 44, Color::white());
  // Sits on the button's own object and gets the same panel, main screen and light as the
  // controller, so that opening and closing act on the same objects.
  auto& button = open.gameObject().AddComponent<game::ButtonOpenShop>();
  button.ShopPanel = &panel.gameObject();
  button.MainScreen = mainScreen;
  button.LightShop = shop.LightShop;
}

}  // namespace scenes
