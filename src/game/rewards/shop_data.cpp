/*
 * Turns the shop's JSON text into ShopData, accepting it whole or not at all. Load reads the file
 * with a size limit and passes the text to Parse, which checks each tab through ReadTab and its
 * cells through ReadCells. The first fault is logged and ends the parse, and Load then parses the
 * built-in text instead.
 */
#include "game/rewards/shop_data.hpp"

#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/json/value.hpp"

namespace game {
namespace {

using engine::json::Value;

// The file's text, or nothing (with a log line) when it cannot be read or is too large.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log("shop data: cannot read ", file.string(), "; using the built-in copy");
    return std::nullopt;
  }
  // The buffer is one byte over the limit, so an oversized file shows itself without being read to
  // its end: 65536 bytes pass, while 65537 fill the buffer and are refused.
  std::string text(ShopCatalog::kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter file ends the read early, so the text is cut to the bytes that arrived.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > ShopCatalog::kMaxFileBytes) {
    engine::Log("shop data: ", file.string(), " is larger than ", ShopCatalog::kMaxFileBytes,
                " bytes; using the built-in copy");
    return std::nullopt;
  }
  return text;
}

bool ReadCells(const Value& tab, size_t number, std::vector<ShopCellData>& out) {
  const Value* cells = tab.Find("cells");
  if (!cells || !cells->IsArray() || cells->size() > ShopCatalog::kMaxCells) {
    engine::Log("shop data: tab ", number, " has no \"cells\" array of at most ",
                ShopCatalog::kMaxCells, " cells");
    return false;
  }
  for (const Value& cell : cells->items()) {
    const Value* amount = cell.Find("amountVideo");
    // A missing or non-numeric value becomes -1, so one range test refuses it too. The floor test
    // turns away fractions such as 2.5.
    double n = amount && amount->IsNumber() ? amount->AsFloat() : -1;
    if (n < 1 || n > ShopCatalog::kMaxAmountVideo || n != std::floor(n)) {
      engine::Log("shop data: tab ", number, " cell ", out.size() + 1, " has \"amountVideo\" ",
                  amount ? amount->Dump() : "missing", ", not a whole number from 1 to ",
                  ShopCatalog::kMaxAmountVideo);
      return false;
    }
    out.push_back({static_cast<int>(n)});
  }
  return true;
}

std::optional<ShopTabData> ReadTab(const Value& tab, size_t number) {
  const Value* type = tab.Find("typePlayer");
  auto rarity = type ? TypePlayerFromName(type->AsString()) : std::nullopt;
  if (!rarity) {
    engine::Log("shop data: tab ", number, " has no known \"typePlayer\": ", tab.Dump());
    return std::nullopt;
  }
  const Value* price = tab.Find("unlockCashRandomValue");
  double value = price && price->IsNumber() ? price->AsFloat() : -1;
  // Zero is a valid price. Written as a negated range, the test also refuses NaN, for which both
  // comparisons are false.
  if (!(value >= 0 && value < 1e9)) {
    engine::Log("shop data: tab ", number, " has \"unlockCashRandomValue\" ",
                price ? price->Dump() : "missing", ", not a price from 0");
    return std::nullopt;
  }
  ShopTabData out{*rarity, static_cast<float>(value), {}};
  // A bad cell drops the whole tab, including cells already read into out.
  if (!ReadCells(tab, number, out.cells)) return std::nullopt;
  return out;
}

}  // namespace

bool ShopCatalog::Parse(std::string_view text, ShopData& out) {
  std::string error;
  auto value = Value::Parse(text, &error);
  if (!value) {
    engine::Log("shop data: ", error);
    return false;
  }
  const Value* tabs = value->Find("tabs");
  if (!tabs || !tabs->IsArray() || tabs->size() == 0) {
    engine::Log("shop data: no \"tabs\" array with a tab in it");
    return false;
  }
  ShopData data;
  for (const Value& item : tabs->items()) {
    // Tabs are numbered from 1 in the log lines; this one comes after those already accepted.
    auto tab = ReadTab(item, data.tabs.size() + 1);
    if (!tab) return false;
    // Stored skin statuses are looked up by rarity and id, so two tabs of one rarity would share
    // them.
    for (const ShopTabData& seen : data.tabs) {
      if (seen.typePlayer != tab->typePlayer) continue;
      engine::Log("shop data: the rarity ", NameOf(tab->typePlayer), " has two tabs");
      return false;
    }
    data.tabs.push_back(std::move(*tab));
  }
  // The result is handed over only after every tab has passed, so a failed parse leaves out as it
  // was.
  out = std::move(data);
  return true;
}

ShopData ShopCatalog::Load(const std::filesystem::path& file) {
  ShopData data;
  if (auto text = ReadText(file)) {
    if (Parse(*text, data)) return data;
    engine::Log("shop data: ", file.string(), " is not usable; using the built-in copy");
  }
  Parse(BuiltIn(), data);
  return data;
}

}  // namespace game
