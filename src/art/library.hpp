#pragma once
// Everything the game shows and plays, generated at start-up. Generation is
// deterministic: the same bytes on every run.
#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

#include "art/materials.hpp"
#include "art/pictures.hpp"
#include "art/praise_words.hpp"
#include "art/scenery.hpp"
#include "art/skins.hpp"
#include "art/sound.hpp"
#include "art/ui_sprites.hpp"

namespace art {

struct Library {
  std::vector<Picture> pictures;            // billboard and floor styles, same order
  std::vector<engine::Image> countdown;     // countdown[n] shows n + 1
  std::vector<PlatformMaterial> platforms;  // kPlatformMaterialCount
  std::vector<Scenery> sceneries;           // kSceneryCount
  std::vector<Skin> skins;                  // rarity by rarity, ids from 1
  UiSprites ui;
  std::vector<NamedImage> praise;          // "Perfect", "Great", "Excellent", "Cool", "Good"
  std::vector<engine::NamedSound> sounds;  // effects, then music

  // Lookups log a line and return nullptr for names or ids that do not exist.
  const engine::SoundSamples* FindSound(std::string_view name) const;
  const Skin* FindSkin(Rarity rarity, int id) const;
  const Skin* FindSkin(std::string_view rarityName, int id) const;
  const engine::Image* FindEmoji(std::string_view name) const;
  const engine::Image* FindIcon(std::string_view name) const;
};

// The parts GenerateLibrary counts as it goes: pictures, countdown, platforms, sceneries,
// UI sprites, praise words, skins, effects and music.
inline constexpr int kLibraryParts = 9;

// Builds the whole library on a pool of worker threads, its parts split into pieces that
// run at once. partsDone, when given, counts the parts finished (to kLibraryParts) and
// may be read from any thread meanwhile.
Library GenerateLibrary(std::atomic<int>* partsDone = nullptr);

// The library's parts for a caller that runs them itself (GenerateLibrary runs them on its
// pool): each fills only its own member, so they run in any order. The longest come first.
class LibraryParts {
 public:
  LibraryParts();
  LibraryParts(const LibraryParts&) = delete;
  LibraryParts& operator=(const LibraryParts&) = delete;

  const std::vector<std::function<void()>>& parts() const { return parts_; }
  // The library, once every part has run.
  Library Take();

 private:
  Library library_;
  std::vector<engine::NamedSound> effects_, music_;
  std::vector<std::function<void()>> parts_;
};

// "Common" -> Rarity::Common; false (and a log line) for an unknown name.
bool ParseRarity(std::string_view name, Rarity& rarity);

}  // namespace art
