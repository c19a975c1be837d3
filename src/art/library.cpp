/*
 * Builds the art library in parallel and looks things up in it by name or id. LibraryParts owns
 * the half-built library and a list of tasks that fill it; GenerateLibrary runs them on a worker
 * pool and then takes the result. The lookups scan their lists from the front, return a pointer
 * into the library, and log a miss.
 */
#include "art/library.hpp"

#include <functional>
#include <optional>

#include "art/worker_pool.hpp"

#include "engine/core/log.hpp"

namespace art {

// The tasks capture `this`, so the object must stay in place until they have run; hence it cannot
// be copied. Effects and music end up in one list, so each gets its own vector here to keep two
// tasks from writing to the same one.
LibraryParts::LibraryParts()
    : parts_{[this] { music_ = GenerateMusic(); },
             [this] { library_.praise = GeneratePraiseWords(); },
             [this] { library_.skins = GenerateSkins(); },
             [this] { library_.pictures = GeneratePictures(); },
             [this] { effects_ = GenerateEffects(); },
             [this] { library_.ui = GenerateUiSprites(); },
             [this] { library_.countdown = GenerateCountdown(); },
             [this] { library_.sceneries = GenerateSceneries(); },
             [this] { library_.platforms = GeneratePlatformMaterials(); }} {}

// Moves the contents out, so it is good for one call.
Library LibraryParts::Take() {
  Library lib = std::move(library_);
  lib.sounds = std::move(effects_);
  for (engine::NamedSound& track : music_)
    lib.sounds.push_back(std::move(track));
  return lib;
}

Library GenerateLibrary(std::atomic<int>* partsDone) {
  // Each part is a task that fills only its own member, so the result does not depend on
  // timing; the workers start on the longest first.
  LibraryParts parts;
  std::vector<std::function<void()>> tasks;
  for (const std::function<void()>& fill : parts.parts()) {
    // `fill` refers to an element inside `parts`, which therefore has to outlive the run. Counting
    // after the call means the counter never includes an unfinished part.
    tasks.push_back([&fill, partsDone] {
      fill();
      if (partsDone) partsDone->fetch_add(1);
    });
  }
  // The caller's pool when it is a worker, else a pool of its own for this library.
  std::optional<WorkerPool> own;
  WorkerPool* pool = WorkerPool::Current();
  if (!pool) pool = &own.emplace(WorkerPool::DefaultThreads());
  pool->RunAll(std::move(tasks));
  return parts.Take();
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

// On failure `rarity` is left as it was, so callers must check the result before using it.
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
