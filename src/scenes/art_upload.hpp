#pragma once
// The generated art on the renderer: every picture and mesh of the art library uploaded
// under a fixed name ("Pictures/Billboard/3", "Skins/Rare1/Head", ...), so a second
// upload finds the first instead of copying it again.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art/library.hpp"
#include "engine/render/handles.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {
class Renderer;
}

namespace scenes {

struct PropMeshes {
  engine::Mesh lit, glowing;  // either may be null
};

struct SceneryArt {
  engine::Texture ground;
  engine::Mesh groundMesh;  // a wide plane whose texture repeats every groundTile units
  float groundHeight = 0;
  std::vector<PropMeshes> props;  // by Scenery::props index
  engine::RenderSettings look;
};

struct SkinArt {
  art::Rarity rarity;
  int id;
  engine::Mesh body;  // skinned: vertices name their HumanBodyBones
  engine::Sprite icon;
};

struct PlatformArt {
  engine::Texture top;
  engine::Color color, side;
};

struct BasicMeshes {
  engine::Mesh box, tile, sphere, capsule, cylinder, cone, plane;
};

struct UploadedArt {
  std::vector<engine::Sprite> billboardPictures, floorPictures;  // same order as the library
  std::vector<engine::Sprite> countdown;                         // countdown[n] shows n + 1
  std::vector<PlatformArt> platforms;
  std::vector<SceneryArt> sceneries;
  std::vector<SkinArt> skins;
  BasicMeshes meshes;
  engine::Sprite joystickBase, joystickKnob, particle, shadow, panel, button, playerRing, coin;
  std::vector<std::pair<std::string, engine::Sprite>> emoji, icons;
  std::vector<engine::Sprite> praise;  // same order as the library

  // Null, with a log line, for a skin the library does not have.
  const SkinArt* FindSkin(art::Rarity rarity, int id) const;
};

// Side of the plane every scenery ground mesh spans.
inline constexpr float kGroundSpan = 240;

// The meshes the upload builds from the library (character bodies, scenery grounds and
// props), made ahead of it, off the main thread if need be.
struct ArtMeshes {
  struct SceneryMeshes {
    engine::MeshData ground;
    std::vector<std::pair<engine::MeshData, engine::MeshData>> props;  // lit, glowing
  };
  std::vector<engine::MeshData> skinBodies;  // by library skin
  std::vector<SceneryMeshes> sceneries;      // by library scenery
};
ArtMeshes BuildArtMeshes(const art::Library& library);

// The library's upload as a list of steps in a fixed order, a picture, skin or scenery set
// each, so it can be spread over frames: the same names, handles and order whichever the
// batches. A step weighs its pictures' pixels and its meshes' vertices. The library and
// meshes must outlive the uploader.
class ArtUploader {
 public:
  ArtUploader(const art::Library& library, const ArtMeshes& meshes);
  // Runs the next steps while their weight stays within budget, at least one; true once
  // every step has run.
  bool Upload(engine::Renderer& renderer, size_t budget);
  size_t uploaded() const { return next_; }
  size_t total() const { return steps_.size(); }
  // What the steps so far have uploaded; all of it once Upload has returned true.
  UploadedArt& art() { return art_; }

 private:
  using Step = std::function<void(engine::Renderer&, UploadedArt&)>;
  struct WeighedStep {
    Step run;
    size_t weight;
  };
  std::vector<WeighedStep> steps_;
  size_t next_ = 0;
  UploadedArt art_;
};

// Everything at once.
UploadedArt UploadArt(engine::Renderer& renderer, const art::Library& library);
// Frees the pixels of the pictures an upload puts on the renderer, which keeps its own
// copy: turn pictures, countdown, platforms, scenery grounds, skin portraits and praise
// words. The UI sprites stay, for the pictures the scenes make from them.
void ReleaseUploadedPictures(art::Library& library);
// The late parts (praise words, skin portraits) over the placeholders an upload of the
// menu's parts left under their names, keeping the handles.
void UploadLateArt(engine::Renderer& renderer, const art::Library& library);
// The panel picture under the name UploadArt gives it, uploaded before the library is.
engine::Sprite UploadPanel(engine::Renderer& renderer, const engine::Image& panel);
// Sky, fog and light of a scenery set.
engine::RenderSettings SceneryLook(const art::Scenery& scenery);

}  // namespace scenes
