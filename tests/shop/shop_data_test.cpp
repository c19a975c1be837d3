/*
 * Checks shop data twice over: as bare text handed to the parser, and as a shop.json that a whole
 * headless run loads. The parser tests need no session, only a ShopData and, for refusals, a
 * captured log. The file tests point the run at a private asset folder, so a shop.json has to be
 * in place before Start; they then open the shop and look at its tabs, buttons and log. Tests that
 * loop over several files end one session before they start the next.
 */
#include <fstream>

#include "game/rewards/shop_data.hpp"
#include "game/shared/level_catalog.hpp"
#include "json/log_capture.hpp"
#include "shop_fixture.hpp"
#include "window/window_support.hpp"

namespace shop_test {
namespace {

using game::ShopCatalog;
using game::ShopData;

TEST(ShopDataText, TheBuiltInCopyHasEveryRarityWithSixCells) {
  ShopData data;
  ASSERT_TRUE(ShopCatalog::Parse(ShopCatalog::BuiltIn(), data));
  ASSERT_EQ(data.tabs.size(), 4u);
  // Starting at 0 makes the first tab's price have to be above zero; after that each price must be
  // strictly higher than the one before.
  float lastPrice = 0;
  for (size_t k = 0; k < data.tabs.size(); ++k) {
    EXPECT_EQ(static_cast<size_t>(data.tabs[k].typePlayer), k);
    EXPECT_EQ(data.tabs[k].cells.size(), 6u);
    EXPECT_GT(data.tabs[k].unlockCashRandomValue, lastPrice) << "rarer tabs cost more";
    lastPrice = data.tabs[k].unlockCashRandomValue;
  }
}

TEST(ShopDataText, UnusableTextIsRefusedWithALineNamingTheFault) {
  // Each text breaks one rule. The last holds two tabs that would each pass alone, so only the
  // repeated rarity can be what is refused.
  const struct {
    const char* text;
    const char* logged;
  } cases[] = {
      {"", "shop data"},
      {"{\"tabs\": []}", "no \"tabs\""},
      {"{\"tabs\": {}}", "no \"tabs\""},
      {"{\"tabs\": [{\"typePlayer\": \"Mythic\", \"unlockCashRandomValue\": 1, \"cells\": []}]}",
       "typePlayer"},
      {"{\"tabs\": [{\"typePlayer\": \"Rare\", \"unlockCashRandomValue\": -5, \"cells\": []}]}",
       "unlockCashRandomValue"},
      {"{\"tabs\": [{\"typePlayer\": \"Rare\", \"unlockCashRandomValue\": \"a lot\", \"cells\": "
       "[]}]}",
       "unlockCashRandomValue"},
      {"{\"tabs\": [{\"typePlayer\": \"Rare\", \"unlockCashRandomValue\": 5}]}", "cells"},
      {"{\"tabs\": [{\"typePlayer\": \"Rare\", \"unlockCashRandomValue\": 5, \"cells\": "
       "[{\"amountVideo\": 0}]}]}",
       "amountVideo"},
      {"{\"tabs\": [{\"typePlayer\": \"Rare\", \"unlockCashRandomValue\": 5, \"cells\": "
       "[{\"amountVideo\": 2.5}]}]}",
       "amountVideo"},
      {"{\"tabs\": [{\"typePlayer\": \"Rare\", \"unlockCashRandomValue\": 5, \"cells\": []},"
       " {\"typePlayer\": \"Rare\", \"unlockCashRandomValue\": 6, \"cells\": []}]}",
       "two tabs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    ShopData data;
    // One tab is put in beforehand so that an output cleared by a failed parse would show as 0
    // tabs instead of 1.
    data.tabs.resize(1);
    EXPECT_FALSE(ShopCatalog::Parse(c.text, data));
    EXPECT_EQ(data.tabs.size(), 1u) << "the output is left alone";
    std::string lines;
    for (const std::string& line : log.lines)
      lines += line + "\n";
    EXPECT_NE(lines.find(c.logged), std::string::npos) << lines;
  }
}

// A shop file of the run's own, in an asset folder of its own.
class ShopDataFile : public ShopFixture {
 protected:
  // The real folder is looked up before the variable is set, since the copies come from there.
  // shop.json is not copied, so a test that writes none runs without one.
  void SetUp() override {
    ShopFixture::SetUp();
    fs::path real = game::LevelCatalog::AssetDir();
    fs::create_directories(assets);
    for (const char* name : {"levels.json", "opponents.json"})
      fs::copy_file(real / name, assets / name, fs::copy_options::overwrite_existing);
    assetsVar.emplace("TILEFALL_ASSETS", assets.c_str());
  }
  // The base class ends the session before the asset folder is deleted, so no run is left using
  // it.
  void TearDown() override {
    assetsVar.reset();
    ShopFixture::TearDown();
    fs::remove_all(assets);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following Start reads it.
  void Write(const std::string& text) { std::ofstream(assets / "shop.json") << text; }
  std::string Log() {
    std::ifstream in(dir / "tilefall.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::optional<EnvVar> assetsVar;
  // Kept apart from the run's data folder, which Start empties: a shop.json written there
  // beforehand would be lost.
  fs::path assets =
      fs::temp_directory_path() / ("tilefall_shop_assets-" + std::to_string(getpid()));
};

TEST_F(ShopDataFile, AMissingOrMalformedFileFallsBackToTheBuiltInCopy) {
  const struct {
    const char* text;  // null: no file
    const char* logged;
  } cases[] = {{nullptr, "cannot read"}, {"{\"tabs\": [", "not usable"}, {"[]", "not usable"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // Clears what the previous case wrote; without this a null case placed later would read an old
    // file.
    fs::remove(assets / "shop.json");
    if (c.text) Write(c.text);
    Start();
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    EXPECT_NE(Log().find("using the built-in copy"), std::string::npos);
    OpenShop();
    for (const char* tab : {"Common", "Rare", "Epic", "Legend"})
      EXPECT_EQ(Tab(tab).AmountItems, 6) << tab;
    // Start deletes the data folder before it replaces the session, so the old run must be over by
    // then.
    session.reset();
  }
}

// Cells past the last skin of a rarity, an empty tab and a missing rarity: the shop opens,
// every tab can be pressed and nothing reaches past a list.
TEST_F(ShopDataFile, SkinsThatDoNotExistAndEmptyTabsAreSafe) {
  Write(R"({"tabs": [
    {"typePlayer": "Common", "unlockCashRandomValue": 100, "cells": []},
    {"typePlayer": "Rare", "unlockCashRandomValue": 100, "cells": [
      {"amountVideo": 1}, {"amountVideo": 1}, {"amountVideo": 1}, {"amountVideo": 1},
      {"amountVideo": 1}, {"amountVideo": 1}, {"amountVideo": 1}, {"amountVideo": 1}]},
    {"typePlayer": "Legend", "unlockCashRandomValue": 100, "cells": [{"amountVideo": 1}]}]})");
  Start();
  game::ManagerData::TotalCash(1000);
  OpenShop();
  EXPECT_NE(Log().find("does not exist"), std::string::npos) << Log();
  EXPECT_EQ(Tab("Rare").AmountItems, 6) << "skins 7 and 8 of Rare do not exist";
  // Lookup finds hidden objects too, so null means the cell was never made, not merely that it is
  // out of sight.
  EXPECT_EQ(Lookup("CellRare7"), nullptr);
  EXPECT_EQ(Lookup("TabEpic"), nullptr);

  Tap("TabCommon");
  Run(0.6);
  EXPECT_EQ(Tab("Common").AmountItems, 0);
  EXPECT_EQ(Tab("Common").shopItem, nullptr);
  EXPECT_EQ(Layout(), "0010") << "nothing to unlock: cash for a video only";
  // Called directly because the button is hidden here and Tap fails on a hidden object.
  Shop().ButtonCashUnLockRandom();  // as a bound call would, with no candidates
  Run(0.2);
  EXPECT_FALSE(Shop().isOnRandom);
  EXPECT_FLOAT_EQ(game::ManagerData::TotalCash(), 1000) << "nothing to unlock, nothing charged";

  Tap("TabLegend");
  Run(0.6);
  Tap("UnlockCashRandomButton");
  // The flag is tested before the first frame, so the draw must already be running when Tap
  // returns. Legend has a single cell, so the result is cell 1 whatever the seed.
  RunWhile([this] { return Shop().isOnRandom; }, 5);
  EXPECT_TRUE(Cell("Legend", 1).isUnlocked);
  EXPECT_EQ(Wearing(), "Legend_1");
  Tap("ButtonCloseShop");
  EXPECT_TRUE(Shown("MainScreen"));
}

// A stored skin whose rarity has no tab: the shop opens with no tab chosen.
TEST_F(ShopDataFile, AStoredSkinWithoutATabOpensWithNoTabChosen) {
  Write(R"({"tabs": [{"typePlayer": "Common", "unlockCashRandomValue": 100,
                      "cells": [{"amountVideo": 1}, {"amountVideo": 1}]}]})");
  Start();
  OpenShop();
  EXPECT_EQ(Shop().currentTab, nullptr);
  EXPECT_EQ(Layout(), "0000");
  Tap("TabCommon");
  Run(0.4);
  EXPECT_EQ(Shop().currentTab, &Tab("Common"));
  // The digits follow the order in Layout: the two random unlock buttons show, the other two do
  // not.
  EXPECT_EQ(Layout(), "1100");
}

// However many tabs the data gives, the row is centred on the sheet, inside it, without
// two tabs overlapping.
TEST_F(ShopDataFile, TheTabRowIsCentredForAnyNumberOfTabs) {
  const struct {
    const char* tabs;
    std::vector<const char*> names;
  } cases[] = {
      {R"({"typePlayer": "Rare", "unlockCashRandomValue": 100, "cells": []})", {"Rare"}},
      {R"({"typePlayer": "Common", "unlockCashRandomValue": 100, "cells": []},
          {"typePlayer": "Epic", "unlockCashRandomValue": 200, "cells": []})",
       {"Common", "Epic"}},
      {R"({"typePlayer": "Common", "unlockCashRandomValue": 100, "cells": []},
          {"typePlayer": "Rare", "unlockCashRandomValue": 200, "cells": []},
          {"typePlayer": "Legend", "unlockCashRandomValue": 300, "cells": []})",
       {"Common", "Rare", "Legend"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.size());
    Write(std::string(R"({"tabs": [)") + c.tabs + "]}");
    Start();
    OpenShop();
    engine::ui::Rect sheet = Object("Sheet").GetComponent<engine::ui::RectTransform>()->worldRect();
    std::vector<engine::ui::Rect> row;
    for (const char* name : c.names) {
      row.push_back(
          Object(std::string("Tab") + name).GetComponent<engine::ui::RectTransform>()->worldRect());
    }
    // Compares the two margins: on a sheet from 0 to 500, a row from 100 to 400 leaves 100 on both
    // sides and passes.
    EXPECT_NEAR(row.front().x - sheet.x, sheet.max().x - row.back().max().x, 0.5f)
        << "as much sheet left of the row as right of it";
    EXPECT_GE(row.front().x, sheet.x);
    EXPECT_LE(row.back().max().x, sheet.max().x);
    // Relies on the names being listed from left to right. Tabs may touch, and a single tab has no
    // neighbour to compare.
    for (size_t k = 1; k < row.size(); ++k)
      EXPECT_LE(row[k - 1].max().x, row[k].x) << k;
    session.reset();
  }
}

}  // namespace
}  // namespace shop_test
