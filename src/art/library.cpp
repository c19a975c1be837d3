#include "art/library.hpp"

#include <future>

#include "engine/core/log.hpp"

namespace art {

Library GenerateLibrary() {
  // Each part is a task of its own that fills only its own member, so the result does
  // not depend on timing.
  auto pictures = std::async(std::launch::async, [] { return GeneratePictures(); });
  auto countdown = std::async(std::launch::async, [] { return GenerateCountdown(); });
  auto platforms = std::async(std::launch::async, [] { return GeneratePlatformMaterials(); });
  auto sceneries = std::async(std::launch::async, [] { return GenerateSceneries(); });
  auto ui = std::async(std::launch::async, [] { return GenerateUiSprites(); });
  auto praise = std::async(std::launch::async, [] { return GeneratePraiseWords(); });
  auto skins = std::async(std::launch::async, [] { return GenerateSkins(); });
  auto effects = std::async(std::launch::async, [] { return GenerateEffects(); });
  auto music = std::async(std::launch::async, [] { return GenerateMusic(); });
  Library lib;
  lib.pictures = pictures.get();
  lib.countdown = countdown.get();
  lib.platforms = platforms.get();
  lib.sceneries = sceneries.get();
  lib.ui = ui.get();
  lib.praise = praise.get();
  lib.skins = skins.get();
  lib.sounds = effects.get();
  for (engine::NamedSound& track : music.get())
    lib.sounds.push_back(std::move(track));
  return lib;
}

const engine::SoundSamples* Library::FindSound(std::string_view name) const {
  for (const engine::NamedSound& s : sounds) {
    if (s.name == name) return &s.sound;
  }
  engine::Log("art: no sound named '", name, "'");
  return nullptr;
}

const Skin* Library::FindSkin(Rarity rarity, int id) const {
  for (const Skin& s : skins) {
    if (s.rarity == rarity && s.id == id) return &s;
  }
  engine::Log("art: no skin ", RarityName(rarity), " ", id);
  return nullptr;
}

const Skin* Library::FindSkin(std::string_view rarityName, int id) const {
  Rarity rarity;
  if (!ParseRarity(rarityName, rarity)) return nullptr;
  return FindSkin(rarity, id);
}

namespace {
const engine::Image* FindNamed(const std::vector<NamedImage>& images, std::string_view name,
                               std::string_view kind) {
  for (const NamedImage& i : images) {
    if (i.name == name) return &i.image;
  }
  engine::Log("art: no ", kind, " named '", name, "'");
  return nullptr;
}
}  // namespace

const engine::Image* Library::FindEmoji(std::string_view name) const {
  return FindNamed(ui.emoji, name, "emoji");
}

const engine::Image* Library::FindIcon(std::string_view name) const {
  return FindNamed(ui.icons, name, "icon");
}

bool ParseRarity(std::string_view name, Rarity& rarity) {
  for (int r = 0; r < kRarityCount; ++r) {
    if (RarityName(static_cast<Rarity>(r)) == name) {
      rarity = static_cast<Rarity>(r);
      return true;
    }
  }
  engine::Log("art: unknown rarity '", name, "'");
  return false;
}

}  // namespace art
