// The settings file: whatever bytes sit in it, opening the store and reading every key
// neither crashes nor loses a write made afterwards.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/prefs/player_prefs.hpp"
#include "fuzz/common.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path dir =
      fs::temp_directory_path() / ("tilefall_fuzz_settings_" + std::to_string(getpid()));
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder());
  fs::path file = engine::PlayerPrefs::FileIn(Folder());
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto prefs = engine::PlayerPrefs::Open(file);
  for (const char* key : {"Level", "SettingMusic", "DateTimeStart", "TypePlayer1"}) {
    (void)prefs->GetInt(key, 1);
    (void)prefs->GetFloat(key, 0.5f);
    (void)prefs->GetString(key, "none");
  }
  for (const std::string& key : prefs->Keys())
    (void)prefs->GetString(key);
  // A write the store accepts is there to read.
  if (prefs->SetInt("Level", 7) && prefs->GetInt("Level", 0) != 7) {
    Broken("an accepted write of Level reads back otherwise");
  }
  if (prefs->SetString("FuzzProbe", "kept") && prefs->GetString("FuzzProbe") != "kept") {
    Broken("an accepted write of a new key reads back otherwise");
  }
  prefs->Checkpoint();
  return 0;
}
