#include "scenes/render_test_scene.hpp"

#include <array>
#include <cmath>
#include <string>

#include "art/library.hpp"
#include "art/paint.hpp"
#include "art/rig.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/shared/tags.hpp"
#include "game/shared/turn_timings.hpp"
#include "scenes/arena_tiles.hpp"
#include "scenes/art_upload.hpp"
#include "scenes/effect_looks.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// ---- scene values --------------------------------------------------------------

constexpr int kGrid = 4;
constexpr int kTurnPicture = 1;
// Picture per tile, row by row from the camera's side; -1 blank. The turn's picture
// marks the safe tiles, the others are decoys.
constexpr std::array<int, 16> kTilePictures = {1,  -1, 4,  1, -1, 6,  -1, -1,
                                               -1, 1,  -1, 3, 7,  -1, 1,  -1};

constexpr Vector3 kCameraPosition{0, 16.5f, -17.5f};
constexpr Vector3 kCameraTarget{0, 1.2f, 1.6f};
constexpr float kCameraFov = 50;

constexpr Vector3 kBillboardPosition{0, 4.6f, 8.9f};
constexpr float kBillboardSize = 3.6f;
constexpr Color kBillboardFrame = Color::FromBytes(255, 255, 255);
constexpr Color kBillboardBack = Color::FromBytes(60, 70, 110);
constexpr Color kPostColor = Color::FromBytes(90, 96, 130);

constexpr float kCharacterScale = 1.0f;
// A wide soft shadow of the whole floor on the ground far below shows how high it stands.
constexpr float kFloorShadowRadius = 10;
constexpr float kFloorShadowOpacity = 0.4f;

enum class Motion { Idle, Run, Cheer, Knocked };

struct CharacterPlacement {
  art::Rarity rarity;
  int id;
  int tile;
  float yaw;
  Motion motion;
};
constexpr std::array<CharacterPlacement, 11> kCharacters = {{
    {art::Rarity::Rare, 1, 5, 15, Motion::Run},
    {art::Rarity::Common, 1, 0, 40, Motion::Idle},
    {art::Rarity::Common, 2, 2, -30, Motion::Run},
    {art::Rarity::Common, 3, 3, -120, Motion::Cheer},
    {art::Rarity::Rare, 2, 6, 160, Motion::Run},
    {art::Rarity::Rare, 3, 8, 80, Motion::Knocked},
    {art::Rarity::Epic, 1, 9, -10, Motion::Cheer},
    {art::Rarity::Epic, 2, 11, -70, Motion::Run},
    {art::Rarity::Legend, 1, 12, 30, Motion::Idle},
    {art::Rarity::Legend, 2, 14, 200, Motion::Run},
    {art::Rarity::Common, 4, 15, -150, Motion::Idle},
}};

constexpr Color kHudText = Color::FromBytes(255, 255, 255);
constexpr Color kHudOutline = Color::FromBytes(40, 30, 80);
constexpr Color kBarBack = Color::FromBytes(40, 30, 80, 150);
constexpr Color kBarFill = Color::FromBytes(255, 196, 40);
constexpr Color kTimerRing = Color::FromBytes(255, 255, 255, 230);
constexpr Color kTimerBack = Color::FromBytes(40, 30, 80, 90);
constexpr int kRingSize = 128;

// ---- pieces --------------------------------------------------------------------

Vector3 TileCentre(int index) {
  return arena::TileCentre(kGrid, index);
}

// Rig bones in motion: a few sine waves are enough to bring the test picture to life.
class RigPose : public engine::Component {
 public:
  std::array<Transform*, engine::kHumanBoneCount> bones{};
  Motion motion = Motion::Idle;
  float phase = 0;

  void Update() override {
    float t = static_cast<float>(time().time) + phase;
    auto set = [&](engine::HumanBodyBones b, Vector3 euler) {
      if (Transform* bone = bones[static_cast<size_t>(b)]) bone->SetLocalEulerAngles(euler);
    };
    auto lift = [&](float y) {
      Transform* hips = bones[static_cast<size_t>(engine::HumanBodyBones::Hips)];
      if (hips)
        hips->SetLocalPosition(art::Info(engine::HumanBodyBones::Hips).localPosition +
                               Vector3{0, y, 0});
    };
    using B = engine::HumanBodyBones;
    switch (motion) {
      case Motion::Run: {
        float s = std::sin(t * 11);
        set(B::LeftUpperLeg, {38 * s, 0, 0});
        set(B::RightUpperLeg, {-38 * s, 0, 0});
        set(B::LeftLowerLeg, {35 + 30 * std::max(0.0f, s), 0, 0});
        set(B::RightLowerLeg, {35 + 30 * std::max(0.0f, -s), 0, 0});
        set(B::LeftUpperArm, {-45 * s, 0, -10});
        set(B::RightUpperArm, {45 * s, 0, 10});
        set(B::LeftLowerArm, {-60, 0, 0});
        set(B::RightLowerArm, {-60, 0, 0});
        set(B::Spine, {12, 0, 0});
        lift(0.05f * std::abs(std::cos(t * 11)));
        break;
      }
      case Motion::Cheer: {
        float s = std::sin(t * 7);
        set(B::LeftUpperArm, {0, 0, -150 + 15 * s});
        set(B::RightUpperArm, {0, 0, 150 - 15 * s});
        set(B::LeftLowerArm, {0, 0, -20});
        set(B::RightLowerArm, {0, 0, 20});
        set(B::Head, {-10, 0, 8 * s});
        lift(0.12f * std::abs(s));
        break;
      }
      case Motion::Knocked: {
        set(B::Hips, {-78, 0, 0});
        set(B::LeftUpperArm, {0, 0, -70});
        set(B::RightUpperArm, {0, 0, 80});
        set(B::LeftUpperLeg, {-10, 0, -15});
        set(B::RightUpperLeg, {5, 0, 20});
        set(B::Head, {-20, 25, 0});
        lift(-0.52f);
        break;
      }
      case Motion::Idle: {
        float s = std::sin(t * 2.5f);
        set(B::Chest, {2 * s, 0, 0});
        set(B::Head, {-3 * s, 10 * std::sin(t * 0.9f), 0});
        set(B::LeftUpperArm, {0, 0, -8 - 3 * s});
        set(B::RightUpperArm, {0, 0, 8 + 3 * s});
        break;
      }
    }
  }
};

void BuildCharacter(engine::Engine& e, const SkinArt& skin, const CharacterPlacement& p,
                    int index) {
  GameObject& root =
      e.CreateObject(std::string(art::RarityName(skin.rarity)) + std::to_string(skin.id));
  root.transform().SetPosition(TileCentre(p.tile) + Vector3{0.2f * (index % 3 - 1), 0, 0});
  root.transform().SetEulerAngles({0, p.yaw, 0});
  root.transform().SetLocalScale(Vector3::one() * kCharacterScale);
  root.AddComponent<engine::BlobShadow>().radius = 0.62f;
  RigPose& pose = root.AddComponent<RigPose>();
  pose.motion = p.motion;
  pose.phase = static_cast<float>(index) * 0.37f;
  const art::Rig& rig = art::HumanoidRig();
  for (size_t b = 0; b < rig.size(); ++b) {
    Transform& parent =
        rig[b].parent < 0 ? root.transform() : *pose.bones[static_cast<size_t>(rig[b].parent)];
    pose.bones[b] =
        &Child(e, std::string(engine::HumanBoneName(rig[b].bone)), parent, rig[b].localPosition)
             .transform();
  }
  AddSkinnedMesh(root, skin.body, pose.bones);
}

// The scenery set and the platform material; the run's seed picks them.
struct Choice {
  size_t scenery = 0, platform = 0;
};

void BuildFloor(engine::Engine& e, const UploadedArt& art, Choice choice) {
  float ground = art.sceneries[choice.scenery].groundHeight;
  GameObject& floor = e.CreateObject("Floor4x4");
  auto& shadow = floor.AddComponent<engine::BlobShadow>();
  shadow.radius = kFloorShadowRadius;
  shadow.opacity = kFloorShadowOpacity;
  shadow.groundY = ground;
  shadow.fadeHeight = 10 * -ground;
  const PlatformArt& look = art.platforms[choice.platform];
  for (int i = 0; i < kGrid * kGrid; ++i) {
    GameObject& tile = Child(e, "Tile" + std::to_string(i), floor.transform(), TileCentre(i));
    tile.SetTag(game::tags::kGround);
    engine::SpriteRenderer& sprite = *arena::AddTileLook(e, tile.transform(), art.meshes.tile,
                                                         look.side, art.meshes.plane, look.top)
                                          .picture;
    int k = kTilePictures[static_cast<size_t>(i)];
    if (k >= 0)
      sprite.sprite = art.floorPictures[static_cast<size_t>(k) % art.floorPictures.size()];
  }
}

void BuildBillboard(engine::Engine& e, const UploadedArt& art) {
  GameObject& board = e.CreateObject("Billboard");
  board.transform().SetPosition(kBillboardPosition);
  float frame = kBillboardSize + 0.5f;
  AddMesh(Child(e, "Frame", board.transform(), {0, 0, 0.12f}, {frame, frame, 0.3f}),
          art.meshes.tile, kBillboardFrame);
  AddMesh(Child(e, "Back", board.transform(), {0, 0, 0.02f}, {frame - 0.3f, frame - 0.3f, 0.12f}),
          art.meshes.box, kBillboardBack);
  for (float side : {-1.0f, 1.0f}) {
    float height = kBillboardPosition.y + 6;
    AddMesh(
        Child(e, "Post", board.transform(),
              {side * frame * 0.36f, -height * 0.5f - frame * 0.3f, 0.3f}, {0.32f, height, 0.32f}),
        art.meshes.cylinder, kPostColor);
  }
  GameObject& pic = Child(e, "Picture", board.transform(), {0, 0, -0.06f});
  auto& sprite = pic.AddComponent<engine::SpriteRenderer>();
  sprite.size = {kBillboardSize, kBillboardSize};
  sprite.sprite = art.billboardPictures[kTurnPicture % art.billboardPictures.size()];
}

void BuildScenery(engine::Engine& e, engine::Renderer& r, const UploadedArt& art,
                  const art::Scenery& scenery, Choice choice) {
  const SceneryArt& look = art.sceneries[choice.scenery];
  r.settings() = look.look;
  GameObject& world = e.CreateObject("Scenery");
  AddMesh(Child(e, "Ground", world.transform(), {0, look.groundHeight, 0}), look.groundMesh,
          Color::white(), look.ground);
  for (const art::PropPlacement& p : scenery.placements) {
    const PropMeshes& meshes = look.props[static_cast<size_t>(p.prop)];
    GameObject& prop =
        Child(e, "Prop", world.transform(), p.position, Vector3::one() * p.scale, {0, p.yaw, 0});
    if (meshes.lit) AddMesh(prop, meshes.lit, Color::white());
    if (meshes.glowing)
      AddMesh(Child(e, "Glow", prop.transform(), {}), meshes.glowing, Color::white(), {}, true);
  }
}

void AddEffect(engine::Engine& e, const std::string& name, Vector3 at,
               engine::ParticleSettings settings) {
  GameObject& o = e.CreateObject(name);
  o.transform().SetPosition(at);
  auto& fx = o.AddComponent<engine::ParticleEffect>(std::move(settings));
  fx.playOnAwake = true;
}

void BuildEffects(engine::Engine& e) {
  engine::ParticleSettings confetti = looks::Confetti();
  confetti.loop = true;
  confetti.duration = 1.1f;
  AddEffect(e, "Confetti", TileCentre(3) + Vector3{0, 0.3f, 0}, confetti);
  engine::ParticleSettings fireworks = looks::Fireworks(Color::FromBytes(255, 90, 160));
  fireworks.loop = true;
  fireworks.duration = 0.9f;
  AddEffect(e, "Fireworks", kBillboardPosition + Vector3{-4.2f, 1.2f, -1}, fireworks);
  engine::ParticleSettings gold = looks::Fireworks(Color::FromBytes(255, 200, 60));
  gold.loop = true;
  gold.duration = 1.3f;
  gold.seed = 5;
  AddEffect(e, "Fireworks2", kBillboardPosition + Vector3{4.0f, 0.4f, -0.5f}, gold);
  engine::ParticleSettings sparks = looks::HitSparks();
  sparks.loop = true;
  sparks.duration = 0.5f;
  AddEffect(e, "HitSparks", TileCentre(8) + Vector3{0.3f, 0.8f, -0.6f}, sparks);
  engine::ParticleSettings splash = looks::Splash(Color::FromBytes(90, 190, 255));
  splash.loop = true;
  splash.duration = 0.8f;
  AddEffect(e, "Splash", TileCentre(13) + Vector3{0, 0.1f, 0}, splash);
}

// The 2D layer of a playing screen: level title, progress bar, coins, countdown with its
// timer ring, and the joystick.
class TestHud : public engine::Component {
 public:
  UploadedArt art;
  engine::Sprite ring;

  void LateUpdate() override {
    engine::Renderer* r = engine::Renderer::Of(engine());
    engine::Font* font = r ? r->DefaultFont() : nullptr;
    if (!r || !font) return;
    float w = static_cast<float>(r->screenWidth()), h = static_cast<float>(r->screenHeight());
    float u = h / 1920.0f;  // one unit of the 1080 x 1920 reference canvas
    engine::Overlay& o = r->overlay();
    float t = static_cast<float>(time().time);

    engine::TextStyle title;
    title.size = 84 * u;
    title.outlineWidth = 7 * u;
    title.outlineColor = kHudOutline;
    title.shadowOffset = {0, -8 * u};
    o.DrawText(*font, "LEVEL 7", {w * 0.5f, h - 150 * u}, title);

    engine::OverlayRect bar;
    bar.position = {w * 0.5f, h - 245 * u};
    bar.size = {560 * u, 44 * u};
    bar.texture = art.panel;
    bar.color = kBarBack;
    o.DrawRect(bar);
    bar.size = {540 * u, 28 * u};
    bar.color = kBarFill;
    bar.fill = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.62f;
    o.DrawRect(bar);

    engine::OverlayRect coin;
    coin.position = {w - 250 * u, h - 80 * u};
    coin.size = {76 * u, 76 * u};
    coin.texture = art.coin;
    o.DrawRect(coin);
    engine::TextStyle cash = title;
    cash.size = 58 * u;
    cash.outlineWidth = 5 * u;
    cash.anchor = {0, 0.5f};
    o.DrawText(*font, "1,250", {w - 200 * u, h - 80 * u}, cash);

    // One countdown value a second, first to last, as a turn shows them.
    int shown = game::turn::kCountdownFirst - static_cast<int>(t) % game::turn::kCountdownNumbers;
    if (shown < static_cast<int>(art.countdown.size())) {
      float beat = t - std::floor(t);
      engine::OverlayRect ring;
      ring.position = {w * 0.5f, h * 0.6f};
      ring.size = {300 * u, 300 * u};
      ring.texture = this->ring;
      ring.color = kTimerBack;
      o.DrawRect(ring);
      ring.color = kTimerRing;
      ring.fill = engine::FillMethod::Radial360;
      ring.fillOrigin = 2;
      ring.fillAmount = 1 - beat;
      o.DrawRect(ring);
      engine::OverlayRect number;
      number.position = ring.position;
      float pop = 1 + 0.25f * std::max(0.0f, 1 - beat * 4);
      number.size = {220 * u * pop, 220 * u * pop};
      number.texture = art.countdown[static_cast<size_t>(shown)];
      number.rotation = 6 * std::sin(t * 3);
      o.DrawRect(number);
    }

    engine::OverlayRect stick;
    stick.position = {w * 0.5f, 330 * u};
    stick.size = {420 * u, 420 * u};
    stick.texture = art.joystickBase;
    o.DrawRect(stick);
    stick.size = {190 * u, 190 * u};
    stick.texture = art.joystickKnob;
    stick.position += Vector2{std::cos(t * 1.7f), std::sin(t * 1.7f)} * (80 * u);
    o.DrawRect(stick);
  }
};

// A thin circle for the countdown's timer.
engine::Sprite RingSprite(engine::Renderer& r) {
  if (engine::Texture t = r.FindTexture("RenderTest/Ring")) return t;
  art::Canvas canvas(kRingSize, kRingSize);
  art::Fill(canvas, art::View::Square(kRingSize, 2),
            art::sdf::Ring(art::sdf::Circle({0, 0}, 0.86f), 0.1f), art::Solid(Color::white()));
  return r.AddTexture(canvas.ToImage(), {}, "RenderTest/Ring");
}

void BuildCamera(engine::Engine& e) {
  GameObject& cam = e.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition(kCameraPosition);
  cam.transform().LookAt(kCameraTarget);
  cam.AddComponent<engine::Camera>().fieldOfView = kCameraFov;
}

void StartMusic(engine::Engine& e, const art::Library& lib) {
  engine::Audio* audio = engine::Audio::Of(e);
  if (!audio) return;
  if (!audio->FindClip("BGGamePlay")) audio->AddClips(lib.sounds);
  GameObject& o = e.CreateObject("Music");
  auto& music = o.AddComponent<engine::AudioSource>();
  music.clip = audio->FindClip("BGGamePlay");
  music.loop = true;
  music.volume = 0.6f;
  music.playOnAwake = true;
}

}  // namespace

void BuildRenderTestScene(engine::Engine& engine) {
  engine::Renderer* renderer = engine::Renderer::Of(engine);
  if (!renderer) {
    engine::Log("RenderTest: no renderer installed; the scene stays empty");
    return;
  }
  art::Library lib = art::GenerateLibrary();
  // The HUD keeps the handles for the scene's life; the renderer keeps the pictures.
  GameObject& holder = engine.CreateObject("Hud");
  auto& hud = holder.AddComponent<TestHud>();
  hud.art = UploadArt(*renderer, lib);
  hud.ring = RingSprite(*renderer);
  const UploadedArt& art = hud.art;
  BuildCamera(engine);
  if (art.sceneries.empty() || art.platforms.empty()) {
    engine::Log("RenderTest: the art has no scenery or platform; the scene stays empty");
    return;
  }
  Choice choice;
  choice.scenery =
      static_cast<size_t>(engine.random().Range(0, static_cast<int>(art.sceneries.size())));
  choice.platform =
      static_cast<size_t>(engine.random().Range(0, static_cast<int>(art.platforms.size())));
  engine::Log("RenderTest: scenery ", lib.sceneries[choice.scenery].name, ", platform ",
              lib.platforms[choice.platform].name);
  BuildScenery(engine, *renderer, art, lib.sceneries[choice.scenery], choice);
  BuildFloor(engine, art, choice);
  BuildBillboard(engine, art);
  for (size_t i = 0; i < kCharacters.size(); ++i) {
    const CharacterPlacement& p = kCharacters[i];
    if (const SkinArt* skin = art.FindSkin(p.rarity, p.id)) {
      BuildCharacter(engine, *skin, p, static_cast<int>(i));
    }
  }
  BuildEffects(engine);
  StartMusic(engine, lib);
}

}  // namespace scenes
