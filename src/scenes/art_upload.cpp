/*
 * Puts the art library on the renderer as named textures and meshes. BuildArtMeshes makes the
 * vertex data, ArtUploader's constructor queues a closure for each piece, and Upload runs those
 * closures in order, appending the handles to the UploadedArt it fills. Both helpers that add to
 * the renderer look the name up first, so repeated uploads share handles. Pictures still pending
 * get a clear pixel, which UploadLateArt later overwrites in place. ReleaseUploadedPictures
 * belongs after the last step, since the closures read the library's pixels when they run.
 */
#include "scenes/art_upload.hpp"

#include <algorithm>
#include <cstdint>

#include "art/parallel.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Renderer;
using engine::RenderSettings;
using engine::Texture;
using engine::TextureOptions;

// A picture still to come shows a clear pixel under its name until UploadLateArt.
const engine::Image& Placeholder() {
  // Four zero bytes make one fully transparent RGBA pixel. It is static because callers receive a
  // reference.
  static const engine::Image clear{1, 1, std::vector<uint8_t>(4, 0)};
  return clear;
}

// A name already on the renderer wins: the image and options passed with it are then ignored, so
// new pixels under an old name have to go through Replace.
Texture Picture(Renderer& r, const std::string& name, const engine::Image& image,
                TextureOptions options = {}) {
  if (Texture t = r.FindTexture(name)) return t;
  return r.AddTexture(art::Pending(image) ? Placeholder() : image, options, name);
}

// Upload and UploadLateArt both take the name from here; if the two differed, the late portrait
// would find no texture to overwrite.
std::string SkinIconName(const art::Skin& skin) {
  return "Skins/" + std::string(art::RarityName(skin.rarity)) + std::to_string(skin.id) + "/Icon";
}

std::string PraiseName(const art::NamedImage& word) {
  return "Praise/" + word.name;
}

// Does nothing if the name was never uploaded or the image is still pending, so a placeholder
// stays until a later call. Updating in place keeps the handle that sprites already hold.
void Replace(Renderer& r, const std::string& name, const engine::Image& image) {
  if (Texture t = r.FindTexture(name); t && !art::Pending(image)) r.UpdateTexture(t, image);
}

// An empty mesh gives a null handle and registers nothing. That is how a prop without glowing
// parts ends up with a null PropMeshes::glowing.
Mesh Shape(Renderer& r, const std::string& name, const engine::MeshData& mesh) {
  if (Mesh m = r.FindMesh(name)) return m;
  if (mesh.vertices.empty()) return {};
  return r.AddMesh(mesh, name);
}

// Alpha is left as it is; only the colour is scaled.
Color Scale(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// Stretches the plane to kGroundSpan and its uv to match: a tile of 4 gives 240 / 4 = 60 repeats
// across. Tiles under 0.5 count as 0.5, which caps the repeats at 480 and keeps a zero tile from
// dividing by zero.
engine::MeshData GroundPlane(float tile) {
  engine::MeshData plane = art::mesh::Plane(8);
  float repeats = kGroundSpan / std::max(tile, 0.5f);
  for (engine::Vertex& v : plane.vertices) {
    v.position = v.position * kGroundSpan;
    v.uv = v.uv * repeats;
  }
  return plane;
}

BasicMeshes UploadBasics(Renderer& r) {
  BasicMeshes m;
  m.box = Shape(r, "Meshes/Box", art::mesh::Box());
  m.tile = Shape(r, "Meshes/Tile", art::mesh::RoundedBox({1, 1, 1}, 0.12f, 2));
  m.sphere = Shape(r, "Meshes/Sphere", art::mesh::Sphere());
  m.capsule = Shape(r, "Meshes/Capsule", art::mesh::Capsule());
  m.cylinder = Shape(r, "Meshes/Cylinder", art::mesh::Cylinder());
  m.cone = Shape(r, "Meshes/Cone", art::mesh::Cone());
  m.plane = Shape(r, "Meshes/Plane", art::mesh::Plane());
  return m;
}

SceneryArt UploadScenery(Renderer& r, const art::Scenery& s, const ArtMeshes::SceneryMeshes& m,
                         size_t index) {
  std::string prefix = "Scenery/" + std::to_string(index) + "/";
  // The ground's uv run far past 1, so its texture has to wrap.
  TextureOptions repeat;
  repeat.repeat = true;
  SceneryArt out;
  out.ground = Picture(r, prefix + "Ground", s.groundTexture, repeat);
  out.groundMesh = Shape(r, prefix + "GroundMesh", m.ground);
  out.groundHeight = s.groundHeight;
  for (size_t p = 0; p < s.props.size() && p < m.props.size(); ++p) {
    // The index at the end keeps two props of the same name apart; without it the second would be
    // given the first one's mesh.
    std::string name = prefix + "Props/" + s.props[p].name + std::to_string(p);
    out.props.push_back(
        {Shape(r, name, m.props[p].first), Shape(r, name + "/Glow", m.props[p].second)});
  }
  out.look = SceneryLook(s);
  return out;
}

SkinArt UploadSkin(Renderer& r, const art::Skin& skin, const engine::MeshData& body) {
  std::string prefix =
      "Skins/" + std::string(art::RarityName(skin.rarity)) + std::to_string(skin.id) + "/";
  return {skin.rarity, skin.id, Shape(r, prefix + "Body", body),
          Picture(r, SkinIconName(skin), skin.icon)};
}

}  // namespace

// The result points into skins, so adding to that vector can invalidate it.
const SkinArt* UploadedArt::FindSkin(art::Rarity rarity, int id) const {
  for (const SkinArt& s : skins) {
    if (s.rarity == rarity && s.id == id) return &s;
  }
  engine::Log("no uploaded skin ", art::RarityName(rarity), id);
  return nullptr;
}

// The colours shift down a place: the scenery's skyBottom becomes the horizon, and below it the
// sky takes the fog colour. Light from the ground is midway between ground and ambient, then
// dimmed: channels of 0.4 and 0.8 give 0.6, times 0.75 makes 0.45.
RenderSettings SceneryLook(const art::Scenery& s) {
  RenderSettings look;
  look.skyTop = s.skyTop;
  look.skyHorizon = s.skyBottom;
  look.skyBottom = s.fog;
  look.fog = true;
  look.fogColor = s.fog;
  look.fogDensity = s.fogDensity;
  look.sunColor = s.sun;
  look.ambientSky = s.ambient;
  look.ambientGround = Scale(Color::Lerp(s.ground, s.ambient, 0.5f), 0.75f);
  return look;
}

// Shares its name with the panel in ArtUploader's UI step, which therefore finds this texture and
// adds no second one.
engine::Sprite UploadPanel(Renderer& r, const engine::Image& panel) {
  return Picture(r, "Ui/Panel", panel);
}

ArtMeshes BuildArtMeshes(const art::Library& lib) {
  ArtMeshes out;
  // Workers read lib.skins while this runs, so the library must not change until it returns.
  out.skinBodies = art::EachInParallel(
      lib.skins.size(), [&lib](size_t i) { return art::CharacterMesh(lib.skins[i]); });
  for (const art::Scenery& s : lib.sceneries) {
    // This reference holds for one pass only, as the next emplace_back may move the elements.
    ArtMeshes::SceneryMeshes& m = out.sceneries.emplace_back();
    m.ground = GroundPlane(s.groundTile);
    for (const art::Prop& prop : s.props)
      m.props.emplace_back(art::MergeParts(prop.parts, false), art::MergeParts(prop.parts, true));
  }
  return out;
}

namespace {
// Widening to size_t before multiplying keeps large pictures from overflowing int; a negative side
// counts as zero.
size_t Weight(const engine::Image& image) {
  return static_cast<size_t>(std::max(image.width, 0)) *
         static_cast<size_t>(std::max(image.height, 0));
}
size_t Weight(const engine::MeshData& mesh) {
  return mesh.vertices.size();
}
}  // namespace

// Weights are measured here, but pixels and meshes are read only when a step runs. Steps append to
// the result vectors, so the order of queueing is the order of the handles, and each step may run
// only once.
ArtUploader::ArtUploader(const art::Library& lib, const ArtMeshes& meshes) {
  auto add = [this](size_t weight, Step step) { steps_.push_back({std::move(step), weight}); };
  for (size_t i = 0; i < lib.pictures.size(); ++i) {
    std::string k = std::to_string(i);
    add(Weight(lib.pictures[i].billboard) + Weight(lib.pictures[i].floor),
        [&lib, i, k](Renderer& r, UploadedArt& out) {
          out.billboardPictures.push_back(
              Picture(r, "Pictures/Billboard/" + k, lib.pictures[i].billboard));
          out.floorPictures.push_back(Picture(r, "Pictures/Floor/" + k, lib.pictures[i].floor));
        });
  }
  for (size_t i = 0; i < lib.countdown.size(); ++i) {
    add(Weight(lib.countdown[i]), [&lib, i](Renderer& r, UploadedArt& out) {
      // Names count from 1 while the vector counts from 0: countdown[0] is "Countdown/1".
      out.countdown.push_back(Picture(r, "Countdown/" + std::to_string(i + 1), lib.countdown[i]));
    });
  }
  for (size_t i = 0; i < lib.platforms.size(); ++i) {
    add(Weight(lib.platforms[i].texture), [&lib, i](Renderer& r, UploadedArt& out) {
      const art::PlatformMaterial& p = lib.platforms[i];
      out.platforms.push_back(
          {Picture(r, "Platforms/" + std::to_string(i), p.texture), p.color, p.side});
    });
  }
  for (size_t i = 0; i < lib.sceneries.size() && i < meshes.sceneries.size(); ++i) {
    size_t weight = Weight(lib.sceneries[i].groundTexture) + Weight(meshes.sceneries[i].ground);
    for (const auto& [lit, glowing] : meshes.sceneries[i].props)
      weight += Weight(lit) + Weight(glowing);
    add(weight, [&lib, &meshes, i](Renderer& r, UploadedArt& out) {
      out.sceneries.push_back(UploadScenery(r, lib.sceneries[i], meshes.sceneries[i], i));
    });
  }
  for (size_t i = 0; i < lib.skins.size() && i < meshes.skinBodies.size(); ++i) {
    add(Weight(lib.skins[i].icon) + Weight(meshes.skinBodies[i]),
        [&lib, &meshes, i](Renderer& r, UploadedArt& out) {
          out.skins.push_back(UploadSkin(r, lib.skins[i], meshes.skinBodies[i]));
        });
  }
  // Weight 0 takes nothing from a batch's budget; these meshes are generated inside the step
  // itself.
  add(0, [](Renderer& r, UploadedArt& out) { out.meshes = UploadBasics(r); });
  const art::UiSprites& ui = lib.ui;
  size_t uiWeight = 0;
  for (const engine::Image* i : {&ui.joystickBase, &ui.joystickKnob, &ui.particle, &ui.shadow,
                                 &ui.panel, &ui.button, &ui.playerRing, &ui.coin}) {
    uiWeight += Weight(*i);
  }
  // Capturing ui by reference is valid after the constructor ends, because ui is itself a
  // reference and the closure refers to lib.ui. The same holds for the loop references captured
  // below.
  add(uiWeight, [&ui](Renderer& r, UploadedArt& out) {
    out.joystickBase = Picture(r, "Ui/JoystickBase", ui.joystickBase);
    out.joystickKnob = Picture(r, "Ui/JoystickKnob", ui.joystickKnob);
    out.particle = Picture(r, "Ui/Particle", ui.particle);
    out.shadow = Picture(r, "Ui/Shadow", ui.shadow);
    out.panel = UploadPanel(r, ui.panel);
    out.button = Picture(r, "Ui/Button", ui.button);
    out.playerRing = Picture(r, "Ui/PlayerRing", ui.playerRing);
    out.coin = Picture(r, "Ui/Coin", ui.coin);
  });
  for (const art::NamedImage& e : ui.emoji) {
    add(Weight(e.image), [&e](Renderer& r, UploadedArt& out) {
      out.emoji.push_back({e.name, Picture(r, "Emoji/" + e.name, e.image)});
    });
  }
  for (const art::NamedImage& p : lib.praise) {
    add(Weight(p.image), [&p](Renderer& r, UploadedArt& out) {
      out.praise.push_back(Picture(r, PraiseName(p), p.image));
    });
  }
  for (const art::NamedImage& i : ui.icons) {
    add(Weight(i.image), [&i](Renderer& r, UploadedArt& out) {
      out.icons.push_back({i.name, Picture(r, "Icons/" + i.name, i.image)});
    });
  }
}

// With a budget of 100 and steps of 60, 30 and 20, the first call runs two (90), stops because 110
// is too much, and the next call starts at the third. With no steps left it returns true and does
// nothing.
bool ArtUploader::Upload(Renderer& r, size_t budget) {
  size_t spent = 0;
  for (bool first = true; next_ < steps_.size(); first = false, ++next_) {
    const size_t weight = steps_[next_].weight;
    // Exempting the first step lets one heavier than the whole budget still run; otherwise every
    // call would stop at it.
    if (!first && spent + weight > budget) break;
    spent += weight;
    steps_[next_].run(r, art_);
  }
  return next_ == steps_.size();
}

// Emoji and icons keep their pixels too, along with the other UI sprites.
void ReleaseUploadedPictures(art::Library& lib) {
  for (art::Picture& p : lib.pictures)
    p.billboard = {}, p.floor = {};
  for (engine::Image& i : lib.countdown)
    i = {};
  for (art::PlatformMaterial& p : lib.platforms)
    p.texture = {};
  for (art::Scenery& s : lib.sceneries)
    s.groundTexture = {};
  for (art::Skin& s : lib.skins)
    s.icon = {};
  for (art::NamedImage& p : lib.praise)
    p.image = {};
}

// Can be called again as more pictures arrive: those still pending are skipped, finished ones are
// simply written again.
void UploadLateArt(Renderer& r, const art::Library& lib) {
  for (const art::NamedImage& word : lib.praise)
    Replace(r, PraiseName(word), word.image);
  for (const art::Skin& skin : lib.skins)
    Replace(r, SkinIconName(skin), skin.icon);
}

UploadedArt UploadArt(Renderer& r, const art::Library& lib) {
  ArtMeshes meshes = BuildArtMeshes(lib);
  ArtUploader uploader(lib, meshes);
  // No sum can exceed SIZE_MAX, so this one call runs every step while the local meshes are still
  // alive.
  uploader.Upload(r, SIZE_MAX);
  return std::move(uploader.art());
}

}  // namespace scenes
