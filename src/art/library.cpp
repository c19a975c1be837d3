#include "art/library.hpp"

#include <functional>
#include <optional>

#include "art/worker_pool.hpp"

#include "engine/core/log.hpp"

namespace art {

namespace {

// The caller's pool when it is a worker, else `own` made for the call.
WorkerPool& PoolFor(std::optional<WorkerPool>& own) {
  WorkerPool* pool = WorkerPool::Current();
  return pool ? *pool : own.emplace(WorkerPool::DefaultThreads());
}

}  // namespace

Library GenerateMenuParts(std::atomic<int>* partsDone) {
  // Each part is a task that fills only its own member, so the result does not depend on
  // timing. The longest parts come first, so workers start on them first.
  Library lib;
  auto part = [partsDone](std::function<void()> fill) -> std::function<void()> {
    return [fill = std::move(fill), partsDone] {
      fill();
      if (partsDone) partsDone->fetch_add(1);
    };
  };
  std::optional<WorkerPool> own;
  PoolFor(own).RunAll({part([&] { lib.pictures = GeneratePictures(); }),
                       part([&] { lib.sounds = GenerateEffects(); }),
                       part([&] { lib.ui = GenerateUiSprites(); }),
                       part([&] { lib.countdown = GenerateCountdown(); }),
                       part([&] { lib.sceneries = GenerateSceneries(); }),
                       part([&] { lib.platforms = GeneratePlatformMaterials(); }),
                       part([&] { lib.skins = SkinTable(); })});
  lib.praise = PraiseWordSlots();
  for (engine::NamedSound& track : MusicSlots())
    lib.sounds.push_back(std::move(track));
  return lib;
}

LibraryParts::LibraryParts()
    : parts_{[this] { late_.music = GenerateMusic(); },
             [this] { late_.praise = PaintPraiseWords(); },
             [this] { late_.icons = PaintSkinIcons(SkinTable()); },
             [this] { library_.pictures = GeneratePictures(); },
             [this] { library_.sounds = GenerateEffects(); },
             [this] { library_.ui = GenerateUiSprites(); },
             [this] { library_.countdown = GenerateCountdown(); },
             [this] { library_.sceneries = GenerateSceneries(); },
             [this] { library_.platforms = GeneratePlatformMaterials(); }} {}

Library LibraryParts::Take() {
  // Laid out as GenerateMenuParts lays it out, then filled as AddLateParts fills it.
  Library lib = std::move(library_);
  lib.skins = SkinTable();
  lib.praise = PraiseWordSlots();
  for (engine::NamedSound& track : MusicSlots())
    lib.sounds.push_back(std::move(track));
  AddLateParts(lib, std::move(late_));
  return lib;
}

LateParts GenerateLateParts() {
  LateParts late;
  std::optional<WorkerPool> own;
  PoolFor(own).RunAll({[&] { late.music = GenerateMusic(); },
                       [&] { late.praise = PaintPraiseWords(); },
                       [&] { late.icons = PaintSkinIcons(SkinTable()); }});
  return late;
}

void AddLateParts(Library& lib, LateParts parts) {
  for (size_t i = 0; i < lib.praise.size() && i < parts.praise.size(); ++i)
    lib.praise[i].image = std::move(parts.praise[i]);
  for (size_t i = 0; i < lib.skins.size() && i < parts.icons.size(); ++i)
    lib.skins[i].icon = std::move(parts.icons[i]);
  for (engine::NamedSound& track : parts.music) {
    for (engine::NamedSound& slot : lib.sounds) {
      if (slot.name == track.name) slot.sound = std::move(track.sound);
    }
  }
}

Library GenerateLibrary() {
  Library lib = GenerateMenuParts();
  AddLateParts(lib, GenerateLateParts());
  return lib;
}

bool Pending(const engine::Image& image) {
  return image.width == 0;
}

bool Pending(const engine::SoundSamples& sound) {
  return sound.samples.empty();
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
