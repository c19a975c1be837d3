/*
 * Builds a still moment of a 4x4 match that keeps moving: the arena, posed characters, looping
 * effects, the HUD and music. BuildRenderTestScene first checks the renderer and the art, then
 * builds the arena, because the later steps fill in its tiles and look up its billboard by name.
 * The scenery and platform come from the engine's random numbers, while the tile pictures and
 * characters come from fixed tables. After the build, RigPose moves the bones each frame from the
 * clock alone, with no match logic behind it.
 */
#include "scenes/render_test_scene.hpp"

#include <array>
#include <cmath>
#include <string>

#include "art/rig.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/match/arena.hpp"
#include "game/match/tile_map.hpp"
#include "scenes/arena_tiles.hpp"
#include "scenes/art_upload.hpp"
#include "scenes/effect_looks.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/main_menu_parts.hpp"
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
// Indexes both the floor pictures and the billboard pictures, so the two lists must share one
// order for the board to match the safe tiles. In the table below those are tiles 0, 3, 9 and 14.
constexpr int kTurnPicture = 1;
// The countdown picture up (countdown[n] shows n + 1).
constexpr size_t kCountdownShown = 2;
// Picture per tile, row by row from the camera's side; -1 blank. The turn's picture
// marks the safe tiles, the others are decoys.
constexpr std::array<int, 16> kTilePictures = {1,  -1, 4,  1, -1, 6,  -1, -1,
                                               -1, 1,  -1, 3, 7,  -1, 1,  -1};

constexpr float kCharacterScale = 1.0f;

enum class Motion { Idle, Run, Cheer, Knocked };

// The tile is an index into the 4x4 grid, 0 to 15, and yaw is in degrees about the vertical axis.
struct CharacterPlacement {
  art::Rarity rarity;
  int id;
  int tile;
  float yaw;
  Motion motion;
};
// No two entries share a tile. An entry's place in the list also sets its sideways offset and its
// phase, so reordering changes how the characters stand and move.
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

// ---- pieces --------------------------------------------------------------------

Vector3 TileCentre(int index) {
  return arena::TileCentre(kGrid, index);
}

// Rig bones in motion: a few sine waves are enough to bring the test picture to life.
class RigPose : public engine::Component {
 public:
  // Looked up by HumanBodyBones value; null entries are skipped when posing.
  std::array<Transform*, engine::kHumanBoneCount> bones{};
  Motion motion = Motion::Idle;
  // Seconds added to the clock, so that characters with the same motion do not move in step.
  float phase = 0;

  // Each frame sets whole angles computed from the time, so nothing builds up and a slow frame
  // causes no drift. Bones that a motion does not name keep their last rotation, which is the rest
  // pose as long as motion is set once at build time.
  void Update() override {
    float t = static_cast<float>(time().time) + phase;
    auto set = [&](engine::HumanBodyBones b, Vector3 euler) {
      if (Transform* bone = bones[static_cast<size_t>(b)]) bone->SetLocalEulerAngles(euler);
    };
    // Works from the rig's rest position and not from the current one; adding to the current
    // height would make the body climb frame by frame.
    auto lift = [&](float y) {
      Transform* hips = bones[static_cast<size_t>(engine::HumanBodyBones::Hips)];
      if (hips)
        hips->SetLocalPosition(art::Info(engine::HumanBodyBones::Hips).localPosition +
                               Vector3{0, y, 0});
    };
    using B = engine::HumanBodyBones;
    switch (motion) {
      case Motion::Run: {
        // One stride takes 2 * pi / 11, about 0.57 seconds. Legs swing 38 degrees in opposition
        // and each arm swings against the leg on its side. A knee bends from 35 up to 65 degrees
        // while its own leg's swing value is positive.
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
        // Highest when the sine is 0 and the legs pass each other, and back at rest height when
        // they are furthest apart, which gives two bounces per stride.
        lift(0.05f * std::abs(std::cos(t * 11)));
        break;
      }
      case Motion::Cheer: {
        // The arms are mirrored and swing between 135 and 165 degrees.
        float s = std::sin(t * 7);
        set(B::LeftUpperArm, {0, 0, -150 + 15 * s});
        set(B::RightUpperArm, {0, 0, 150 - 15 * s});
        set(B::LeftLowerArm, {0, 0, -20});
        set(B::RightLowerArm, {0, 0, 20});
        set(B::Head, {-10, 0, 8 * s});
        // The absolute value keeps the hips from sinking below rest height and gives two hops for
        // each full arm swing.
        lift(0.12f * std::abs(s));
        break;
      }
      // A fixed pose: no angle depends on the time.
      case Motion::Knocked: {
        set(B::Hips, {-78, 0, 0});
        set(B::LeftUpperArm, {0, 0, -70});
        set(B::RightUpperArm, {0, 0, 80});
        set(B::LeftUpperLeg, {-10, 0, -15});
        set(B::RightUpperLeg, {5, 0, 20});
        set(B::Head, {-20, 25, 0});
        // With the hips tipped by 78 degrees the body is nearly flat, so it is lowered towards the
        // floor instead of hanging at standing height.
        lift(-0.52f);
        break;
      }
      case Motion::Idle: {
        // The head turns at a slower rate than the chest, 0.9 against 2.5, so the idle does not
        // look like one short loop.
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

// Makes the root on its tile, then the bones as a tree of child objects, and last the skinned
// mesh, which needs the complete bone array.
void BuildCharacter(engine::Engine& e, const SkinArt& skin, const CharacterPlacement& p,
                    int index) {
  GameObject& root =
      e.CreateObject(std::string(art::RarityName(skin.rarity)) + std::to_string(skin.id));
  // Steps the characters off the tile centre by -0.2, 0 or 0.2 in turn, so that they do not stand
  // in exact rows; index 4 gives 4 % 3 - 1 = 0.
  root.transform().SetPosition(TileCentre(p.tile) + Vector3{0.2f * (index % 3 - 1), 0, 0});
  root.transform().SetEulerAngles({0, p.yaw, 0});
  root.transform().SetLocalScale(Vector3::one() * kCharacterScale);
  root.AddComponent<engine::BlobShadow>().radius = 0.62f;
  RigPose& pose = root.AddComponent<RigPose>();
  pose.motion = p.motion;
  pose.phase = static_cast<float>(index) * 0.37f;
  const art::Rig& rig = art::HumanoidRig();
  // A bone's parent is read from the array being filled, so the rig must list parents before
  // children. Bones are stored by rig position but RigPose reads them by HumanBodyBones value, so
  // the two orders must also agree.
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
  // Indices into the uploaded sceneries and platforms; both must be in range, as they are used
  // without a check.
  size_t scenery = 0, platform = 0;
};

// The arena as a 4x4 match shows it: that floor with the chosen platform material and the
// turn's pictures on its tiles, the billboard showing the turn's picture, the chosen
// scenery set.
void ShowMatchArena(engine::Engine& e, const ArenaRefs& arena, const UploadedArt& art,
                    Choice choice) {
  arena.enviromentController->GetCurrentEnviroment(static_cast<int>(choice.scenery));
  arena.Map4X4->SetActive(true);
  engine::Material top;
  top.texture = art.platforms[choice.platform].top;
  for (engine::MeshRenderer* platform : arena.ListPlatform4X4)
    platform->material = top;
  // Stops at the shorter of the two lists, so a floor with fewer tiles is not overrun.
  for (size_t i = 0; i < arena.ListTileMap4X4.size() && i < kTilePictures.size(); ++i) {
    int k = kTilePictures[i];
    // Blank tiles are left as the arena built them.
    if (k >= 0 && !art.floorPictures.empty()) {
      // Wraps when there are fewer pictures than the table asks for: with five, picture 7 becomes
      // 7 % 5 = 2. The table's numbers go up to 7, so eight pictures keep them all distinct.
      arena.ListTileMap4X4[i]->spRenderer->sprite =
          art.floorPictures[static_cast<size_t>(k) % art.floorPictures.size()];
    }
  }
  GameObject* holder = e.Find("Billboard");
  auto* board = holder ? holder->GetComponent<game::Billboard>() : nullptr;
  if (board && board->spriteRenderer) {
    // The remainder needs a list that is not empty; BuildRenderTestScene has checked that before
    // calling.
    board->spriteRenderer->sprite =
        art.billboardPictures[kTurnPicture % art.billboardPictures.size()];
  }
}

// The match's HUD as a turn shows it: a countdown number up and the joystick held.
void ShowMatchHud(const MatchHud& hud, const UploadedArt& art) {
  if (!art.countdown.empty()) {
    // Wraps in a short list, so the index stays valid. With three or more pictures this is the
    // number 3.
    hud.countdown->sprite = art.countdown[kCountdownShown % art.countdown.size()];
    hud.countdown->gameObject().SetActive(true);
  }
  hud.joystickPanel->SetActive(true);
  if (hud.joystick->imgJoystickBG) hud.joystick->imgJoystickBG->gameObject().SetActive(true);
}

void AddEffect(engine::Engine& e, const std::string& name, Vector3 at,
               engine::ParticleSettings settings) {
  GameObject& o = e.CreateObject(name);
  o.transform().SetPosition(at);
  auto& fx = o.AddComponent<engine::ParticleEffect>(std::move(settings));
  fx.playOnAwake = true;
}

// Effects in flight over the floor and on both sides of the billboard.
void BuildEffects(engine::Engine& e, Vector3 billboard) {
  // Each effect starts from a shared look and is changed only in this copy. Looping keeps it
  // running for as long as the scene is up, and the differing durations, 0.5 to 1.3 seconds, keep
  // the bursts from falling into step.
  engine::ParticleSettings confetti = looks::Confetti();
  confetti.loop = true;
  confetti.duration = 1.1f;
  AddEffect(e, "Confetti", TileCentre(3) + Vector3{0, 0.3f, 0}, confetti);
  engine::ParticleSettings fireworks = looks::Fireworks(Color::FromBytes(255, 90, 160));
  fireworks.loop = true;
  fireworks.duration = 0.9f;
  AddEffect(e, "Fireworks", billboard + Vector3{-4.2f, 1.2f, -1}, fireworks);
  engine::ParticleSettings gold = looks::Fireworks(Color::FromBytes(255, 200, 60));
  gold.loop = true;
  gold.duration = 1.3f;
  // Both fireworks come from the same look, so this one sets a seed of its own.
  gold.seed = 5;
  AddEffect(e, "Fireworks2", billboard + Vector3{4.0f, 0.4f, -0.5f}, gold);
  engine::ParticleSettings sparks = looks::HitSparks();
  sparks.loop = true;
  sparks.duration = 0.5f;
  // Tile 8 is where the knocked character lies.
  AddEffect(e, "HitSparks", TileCentre(8) + Vector3{0.3f, 0.8f, -0.6f}, sparks);
  engine::ParticleSettings splash = looks::Splash(Color::FromBytes(90, 190, 255));
  splash.loop = true;
  splash.duration = 0.8f;
  // Tile 13 has neither a picture nor a character, so the splash is in plain view.
  AddEffect(e, "Splash", TileCentre(13) + Vector3{0, 0.1f, 0}, splash);
}

void StartMusic(engine::Engine& e) {
  engine::Audio* audio = engine::Audio::Of(e);
  // Without audio the scene is simply silent.
  if (!audio) return;
  GameObject& o = e.CreateObject("Music");
  auto& music = o.AddComponent<engine::AudioSource>();
  music.clip = audio->FindClip("BGGamePlay");
  music.loop = true;
  music.volume = 0.6f;
  music.playOnAwake = true;
}

}  // namespace

void BuildRenderTestScene(engine::Engine& engine) {
  if (!engine::Renderer::Of(engine)) {
    engine::Log("RenderTest: no renderer installed; the scene stays empty");
    return;
  }
  GameAssets& assets = GameAssets::Get(engine);
  const UploadedArt& art = assets.art;
  // These three lists are indexed later with no check of their own, so an empty one has to end the
  // build here, before anything is made. Empty floor or countdown lists are handled where they are
  // used.
  if (art.sceneries.empty() || art.platforms.empty() || art.billboardPictures.empty()) {
    engine::Log("RenderTest: the art has no scenery or platform; the scene stays empty");
    return;
  }
  ArenaRefs arena = BuildArena(engine, assets);
  Choice choice;
  choice.scenery =
      static_cast<size_t>(engine.random().Range(0, static_cast<int>(art.sceneries.size())));
  choice.platform =
      static_cast<size_t>(engine.random().Range(0, static_cast<int>(art.platforms.size())));
  // The same indices read the library here and the uploaded art elsewhere, so both must keep the
  // same order.
  engine::Log("RenderTest: scenery ", assets.library.sceneries[choice.scenery].name, ", platform ",
              assets.library.platforms[choice.platform].name);
  ShowMatchArena(engine, arena, art, choice);
  for (size_t i = 0; i < kCharacters.size(); ++i) {
    const CharacterPlacement& p = kCharacters[i];
    // A skin that is not found leaves its tile empty; the others keep their offset and phase,
    // since the index still counts it.
    if (const SkinArt* skin = art.FindSkin(p.rarity, p.id)) {
      BuildCharacter(engine, *skin, p, static_cast<int>(i));
    }
  }
  GameObject* billboard = engine.Find("Billboard");
  // Without a billboard the fireworks are placed around the world origin.
  BuildEffects(engine, billboard ? billboard->transform().position() : Vector3{});
  ShowMatchHud(BuildMatchHud(engine, assets, BuildCanvas(engine)), art);
  StartMusic(engine);
}

}  // namespace scenes
