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

// What the menu can do without at first: the praise words' pictures, the skins' portraits
// and the music, made after the rest.
struct LateParts {
  std::vector<engine::Image> praise;      // by Library::praise
  std::vector<engine::Image> icons;       // by Library::skins
  std::vector<engine::NamedSound> music;  // "BGMenu", "BGGamePlay"
};

// The parts GenerateMenuParts counts as it goes: pictures, countdown, platforms,
// sceneries, UI sprites, skins and effects.
inline constexpr int kMenuParts = 7;

// Builds the library but for its late parts on a pool of worker threads, its parts split
// into pieces that run at once: the praise words are there with empty pictures, the skins
// with empty icons and the music as sounds without samples, each under its own name.
// partsDone, when given, counts the parts finished (to kMenuParts) and may be read from
// any thread meanwhile.
Library GenerateMenuParts(std::atomic<int>* partsDone = nullptr);
// The late parts, on the caller's pool when it is a worker.
LateParts GenerateLateParts();
// Fills a library from GenerateMenuParts with its late parts.
void AddLateParts(Library& library, LateParts parts);
// The whole library: menu parts, then late parts.
Library GenerateLibrary();
// True when an image or sound of the library is still waiting for its late part.
bool Pending(const engine::Image& image);
bool Pending(const engine::SoundSamples& sound);

// The parts LibraryParts holds: the menu's parts but the skin table, and the late ones.
inline constexpr int kLibraryParts = 9;

// The whole library's parts for a caller that runs them itself, one after another (a
// build without threads): each fills only its own member, so they run in any order. The
// longest come first. Take gives the library GenerateLibrary gives.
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
  LateParts late_;
  std::vector<std::function<void()>> parts_;
};

// "Common" -> Rarity::Common; false (and a log line) for an unknown name.
bool ParseRarity(std::string_view name, Rarity& rarity);

}  // namespace art
