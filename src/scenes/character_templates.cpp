/*
 * Builds the game's characters from code and registers them as templates, a player and an enemy
 * for each rarity and id. BuildCharacter creates the root, BuildRig hangs the bones and skin on it
 * and returns the hips, and BuildPlayer or BuildEnemy then adds physics, animation and game
 * components around those hips. Components are wired by plain pointers to one another, so each is
 * added before the ones that refer to it. Registration comes before the opponent lists are made,
 * because these load the enemy templates by path.
 */
#include "scenes/character_templates.hpp"

#include <array>

#include "art/rig.hpp"
#include "engine/anim/animator.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/ragdoll.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/gravity_animation.hpp"
#include "game/characters/player_collision.hpp"
#include "game/characters/player_controller.hpp"
#include "game/characters/ragdoll_enable.hpp"
#include "game/characters/root_follow_hips.hpp"
#include "game/shared/tags.hpp"
#include "scenes/character_animators.hpp"
#include "scenes/effect_looks.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/skin_rarity.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using TypePlayer = game::PlayerPrefsManager::TypePlayer;

// ---- scene values --------------------------------------------------------------
// The player's mover: an upright capsule, standing kPlayerLift below the rig's feet so
// the sunk-in start of GravityAnimation leaves the feet on the floor.
constexpr float kPlayerLift = 0.1f;
constexpr float kMoverRadius = 0.38f;
constexpr float kMoverHeight = 1.8f;
constexpr float kMoverStep = 0.35f;
// Full side lengths, not half extents: the collider's centre is set half of y above the lift.
constexpr Vector3 kBodyBox{0.62f, 1.55f, 0.45f};
constexpr Vector3 kEmojiKick{0, 2.35f, 0};
constexpr Vector3 kImpactAt{0, 1.1f, 0.55f};
// Measured from the hips bone, so it moves with the body, while the two offsets above are measured
// from the root.
constexpr Vector3 kTargetCameraOnHips{0, 0.2f, 0};
// The ring under the player's own character, so it reads in a crowd: flat on the floor
// just over the tile pictures, drawn after them.
constexpr float kRingSize = 1.9f;
constexpr float kRingLift = 0.03f;
constexpr Color kRingColor = Color::FromBytes(255, 226, 60, 235);
constexpr int kRingSortingOrder = 5;
// Opponents run with their root at -0.05; the rig stands that much higher.
constexpr float kEnemyLift = 0.05f;
// The opponent's own volume (ground, lock and kill checks) around its lower body.
constexpr float kEnemyVolumeRadius = 0.3f;
constexpr float kEnemyVolumeHeight = 1.0f;
// Half of the 1.0 height either side of 0.4 spans -0.1 to 0.9 from the root. The lower end thus
// dips beneath the feet, which stand at kEnemyLift, and can overlap the floor.
constexpr float kEnemyVolumeCentre = 0.4f;
constexpr float kHitRadius = 0.55f;
constexpr float kHitHeight = 1.9f;
constexpr float kResetBonesSeconds = 0.6f;
constexpr float kGetUpBlend = 0.35f;
constexpr float kRootBelowHips = 0.3f;
constexpr float kEnemyRagdollMass = 30;
constexpr float kPlayerRagdollMass = 18;
constexpr float kRagdollDrag = 0.08f;
constexpr float kShadowRadius = 0.62f;
constexpr float kShadowBase = 0.75f;
constexpr Color kBlood = Color::FromBytes(200, 20, 30);

// Has to name each rarity once, since registration loops over it. If kTypePlayerCount grew without
// a new entry here, the spare element would be zero-initialised and the new rarity would get no
// templates.
constexpr std::array<TypePlayer, game::kTypePlayerCount> kRarities = {
    TypePlayer::Common, TypePlayer::Rare, TypePlayer::Epic, TypePlayer::Legend};

// The rig's bones under root, the whole rig lifted by `lift`, with the skin's meshes.
engine::Transform& BuildRig(engine::Engine& e, GameObject& root, const SkinArt* skin, float lift) {
  // Relies on the rig's order twice. A parent must come before its children, because its transform
  // is read from bones while the loop fills it, and entry b must be the bone whose enum value is
  // b, because the hips are then looked up by enum.
  const art::Rig& rig = art::HumanoidRig();
  std::array<engine::Transform*, engine::kHumanBoneCount> bones{};
  for (size_t b = 0; b < rig.size(); ++b) {
    bool top = rig[b].parent < 0;
    engine::Transform& parent = top ? root.transform() : *bones[static_cast<size_t>(rig[b].parent)];
    GameObject& bone = e.CreateObject(std::string(engine::HumanBoneName(rig[b].bone)), &parent);
    // Only a bone without a parent bone gets the lift; the others inherit it through their parent,
    // and adding it to each would stretch the body.
    bone.transform().SetLocalPosition(rig[b].localPosition + Vector3{0, top ? lift : 0, 0});
    bones[b] = &bone.transform();
  }
  // Without a skin the character still gets its full skeleton, so everything attached later works
  // the same, just with no mesh.
  if (skin) AddSkinnedMesh(root, skin->body, bones);
  engine::Transform& hips = *bones[static_cast<size_t>(engine::HumanBodyBones::Hips)];
  auto& shadow = hips.gameObject().AddComponent<engine::BlobShadow>();
  shadow.radius = kShadowRadius;
  // The hips stand higher by the lift, so the shadow's reference height rises with them: 0.85 for
  // the player, 0.8 for an enemy.
  shadow.baseHeight = kShadowBase + lift;
  return hips;
}

// The mass is for the whole body, not for each bone. Enemies pass true for animated and the player
// false. Sizes are filled by bone index, which again needs the rig in HumanBodyBones order.
engine::Ragdoll AddRagdoll(GameObject& root, float mass, bool animated) {
  engine::RagdollSettings settings;
  settings.totalMass = mass;
  settings.drag = kRagdollDrag;
  settings.startAnimated = animated;
  for (size_t b = 0; b < engine::kHumanBoneCount; ++b) {
    const art::BoneInfo& info = art::HumanoidRig()[b];
    settings.sizes[b] = {info.length, info.radius};
  }
  return engine::BuildRagdoll(root.transform(), settings);
}

engine::ParticleEffect& Effect(engine::Engine& e, const char* name, engine::Transform& parent,
                               Vector3 at, engine::ParticleSettings settings) {
  return Child(e, name, parent, at).AddComponent<engine::ParticleEffect>(std::move(settings));
}

// The ring marks the character the player steers; it goes when the character dies.
class PlayerRing : public engine::Component {
 public:
  // Not owned; while it is null the ring simply stays on.
  game::PlayerCollision* player = nullptr;
  void Update() override {
    // This component sits on the ring's own child object, so switching that object off leaves the
    // character itself visible.
    if (player && player->isDead) gameObject().SetActive(false);
  }
};

// Must follow BuildPlayer, which adds the PlayerCollision looked up at the end; before that the
// lookup would have nothing to find. Without a ring sprite no object is made.
void AddPlayerRing(engine::Engine& e, GameObject& root, engine::Sprite ring) {
  if (!ring) return;
  // The quarter turn about x lays the upright sprite flat. Its height is 0.1 + 0.03 = 0.13 from
  // the root, just above the level of the rig's feet.
  GameObject& flat = Child(e, "PlayerRing", root.transform(), {0, kPlayerLift + kRingLift, 0},
                           Vector3::one(), {90, 0, 0});
  auto& sprite = flat.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = ring;
  sprite.color = kRingColor;
  sprite.size = {kRingSize, kRingSize};
  sprite.sortingOrder = kRingSortingOrder;
  flat.AddComponent<PlayerRing>().player = root.GetComponent<game::PlayerCollision>();
}

// Expects a root whose rig is already built. The mover and animator come first because
// PlayerController and RagdollEnable both keep pointers to them.
void BuildPlayer(engine::Engine& e, GameObject& root, engine::Transform& hips) {
  root.SetTag(game::tags::kPlayer);
  auto& mover = root.AddComponent<engine::CharacterController>();
  mover.SetRadius(kMoverRadius);
  mover.SetHeight(kMoverHeight);
  // 0.1 + 1.8 / 2 = 1.0, half the capsule's height above the lift.
  mover.SetCenter({0, kPlayerLift + kMoverHeight / 2, 0});
  mover.stepOffset = kMoverStep;
  auto& animator = root.AddComponent<engine::Animator>(PlayerAnimatorController());
  AddRagdoll(root, kPlayerRagdollMass, false);
  auto& player = root.AddComponent<game::PlayerController>();
  player.characterController = &mover;
  player.animator = &animator;
  auto& ragdollSwitch = root.AddComponent<game::RagdollEnable>();
  ragdollSwitch.Animator = &animator;
  ragdollSwitch.characterController = &mover;
  ragdollSwitch.RagdollRoot = &hips;
  auto& contacts = root.AddComponent<game::PlayerCollision>();
  contacts.ragdollEnable = &ragdollSwitch;
  // The box lives on a child object of its own, apart from the mover on the root. Its centre is at
  // 0.1 + 1.55 / 2 = 0.875, which puts its underside level with the rig's feet.
  GameObject& body = Child(e, "BodyCollider", root.transform(), {});
  contacts.BodyCollider = &body.AddComponent<engine::BoxCollider>();
  contacts.BodyCollider->SetSize(kBodyBox);
  contacts.BodyCollider->SetCenter({0, kPlayerLift + kBodyBox.y / 2, 0});
  contacts.TargetCamera = &Child(e, "TargetCamera", hips, kTargetCameraOnHips).transform();
  contacts.EmojiKick = &Child(e, "EmojiKick", root.transform(), kEmojiKick).transform();
  // Sparks hang on the root at a fixed spot, whereas the blood hangs on the hips and so follows
  // the body wherever it falls.
  contacts.ImpactEnemy = &Effect(e, "ImpactEnemy", root.transform(), kImpactAt, looks::HitSparks());
  contacts.BloodShed = &Effect(e, "BloodShed", hips, {}, looks::Splash(kBlood));
  root.AddComponent<game::GravityAnimation>();
}

// Has no CharacterController, unlike the player: the controller is given the ragdoll's hips body,
// and RootFollowHips ties the root to the hips.
void BuildEnemy(engine::Engine& e, GameObject& root, engine::Transform& hips) {
  auto& animator = root.AddComponent<engine::Animator>(EnemyAnimatorController());
  animator.enableBlendTime = kGetUpBlend;
  // Built before the controller is wired, since the hips body it returns becomes the controller's
  // rigidBody.
  engine::Ragdoll ragdoll = AddRagdoll(root, kEnemyRagdollMass, true);
  auto& enemy = root.AddComponent<game::EnemyAIController>();
  enemy.animator = &animator;
  enemy.rigidBody = ragdoll.hips;
  enemy.timeToResetBones = kResetBonesSeconds;
  enemy.BloodShed = &Effect(e, "BloodShed", hips, {}, looks::Splash(kBlood));
  auto& volume = root.AddComponent<engine::CapsuleCollider>();
  // As a trigger it reports overlaps without pushing anything.
  volume.SetIsTrigger(true);
  volume.SetRadius(kEnemyVolumeRadius);
  volume.SetHeight(kEnemyVolumeHeight);
  volume.SetCenter({0, kEnemyVolumeCentre, 0});
  // The ground flag of the same volume; a volume of its own would cost a physics pair
  // with every bone.
  root.AddComponent<game::GroundTrigger>();
  auto& follow = root.AddComponent<game::RootFollowHips>();
  follow.enemy = &enemy;
  follow.rootBelowHips = kRootBelowHips;

  // A separate child gives this larger trigger its own kEnemy tag and its own detection component,
  // so its contacts stay distinct from those of the smaller volume on the root. It spans 0 to 1.9
  // above the root, and the detection component is handed the controller on the root.
  GameObject& hit = Child(e, "HitVolume", root.transform(), {});
  hit.SetTag(game::tags::kEnemy);
  auto& hitVolume = hit.AddComponent<engine::CapsuleCollider>();
  hitVolume.SetIsTrigger(true);
  hitVolume.SetRadius(kHitRadius);
  hitVolume.SetHeight(kHitHeight);
  hitVolume.SetCenter({0, kHitHeight / 2, 0});
  hit.AddComponent<game::EnemyCollisionDetection>().enemyAIController = &enemy;
}

// The template builders' single entry point. Rig first, then the role's parts, then the ring, as
// each relies on what came before.
GameObject& BuildCharacter(engine::Engine& e, const GameAssets& assets, TypePlayer rarity, int id,
                           bool isPlayer) {
  std::string name = std::string(game::NameOf(rarity)) + std::to_string(id);
  // The player's object is called "Player" whatever its skin; only enemies carry rarity and id in
  // their name.
  GameObject& root = e.CreateObject(isPlayer ? "Player" : "Enemy " + name);
  // With no skins uploaded at all, the lookup is skipped, which spares a log line for each
  // character built. A null skin is fine for BuildRig.
  const SkinArt* skin =
      assets.art.skins.empty() ? nullptr : assets.art.FindSkin(ArtRarity(rarity), id);
  engine::Transform& hips = BuildRig(e, root, skin, isPlayer ? kPlayerLift : kEnemyLift);
  if (isPlayer) {
    BuildPlayer(e, root, hips);
    AddPlayerRing(e, root, assets.art.playerRing);
  } else {
    BuildEnemy(e, root, hips);
  }
  return root;
}

}  // namespace

std::string PlayerTemplatePath(TypePlayer rarity, int id) {
  return "Players/" + std::string(game::NameOf(rarity)) + std::to_string(id);
}

// Registration and OpponentTemplates both build the path here, so a change to its form reaches
// both.
std::string EnemyTemplatePath(TypePlayer rarity, int id) {
  return "Enemies/" + std::string(game::NameOf(rarity)) + std::to_string(id);
}

namespace {

// The entries whose character exists (loading a missing one logs it), with their templates.
game::LevelResource OpponentTemplates(engine::Engine& engine,
                                      const std::vector<game::OpponentEntry>& entries) {
  // Keeps the order of the entries, and duplicates too; an entry is dropped only when its template
  // comes back null.
  game::LevelResource resource;
  for (const game::OpponentEntry& o : entries) {
    game::EnemyInfor info;
    info.PrefabEnemy = engine.resources().Load(EnemyTemplatePath(o.typeEnemy, o.id));
    info.typeEnemy = o.typeEnemy;
    info.id = o.id;
    info.levelCheck = o.levelCheck;
    if (info.PrefabEnemy) resource.ListEnemy.push_back(info);
  }
  return resource;
}

}  // namespace

// The builders keep a reference to assets, so it must outlive them. They read the skins when they
// run, not now, so art uploaded after registration is still picked up.
void RegisterCharacterTemplates(engine::Engine& engine, GameAssets& assets) {
  for (TypePlayer rarity : kRarities) {
    // Ids start at 1 and include kSkinsPerRarity itself.
    for (int id = 1; id <= art::kSkinsPerRarity; ++id) {
      engine.resources().Register(PlayerTemplatePath(rarity, id),
                                  [&assets, rarity, id](engine::Engine& e) -> GameObject& {
                                    return BuildCharacter(e, assets, rarity, id, true);
                                  });
      engine.resources().Register(EnemyTemplatePath(rarity, id),
                                  [&assets, rarity, id](engine::Engine& e) -> GameObject& {
                                    return BuildCharacter(e, assets, rarity, id, false);
                                  });
    }
  }
  // Has to come after the loop: until the enemy paths are registered, loading them would find
  // nothing and the list would be empty.
  assets.levelResource = OpponentTemplates(engine, assets.opponents);
  std::vector<game::OpponentEntry> builtIn;
  // The built-in opponents go through the same parsing result and filter, giving a second list
  // that does not depend on assets.opponents.
  game::LevelCatalog::ParseOpponents(game::LevelCatalog::BuiltInOpponents(), builtIn);
  assets.builtInLevelResource = OpponentTemplates(engine, builtIn);
}

}  // namespace scenes
