#include "scenes/character_templates.hpp"

#include <array>

#include "art/rig.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/player_controller.hpp"
#include "scenes/game_assets.hpp"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vector3;
using TypePlayer = game::PlayerPrefsManager::TypePlayer;

// ---- scene values --------------------------------------------------------------
constexpr float kBodyRadius = 0.38f;
constexpr float kBodyHeight = 1.8f;
constexpr float kBodyMass = 1.0f;
constexpr float kShadowRadius = 0.62f;

constexpr std::array<TypePlayer, 4> kRarities = {TypePlayer::Common, TypePlayer::Rare,
                                                 TypePlayer::Epic, TypePlayer::Legend};

art::Rarity ArtRarity(TypePlayer t) {
  return static_cast<art::Rarity>(static_cast<int>(t));
}

// The skin's body parts on the rig's bones.
void BuildRig(engine::Engine& e, GameObject& root, const engine::SkinArt* skin) {
  const art::Rig& rig = art::HumanoidRig();
  std::array<engine::Transform*, art::kBoneCount> bones{};
  for (size_t b = 0; b < rig.size(); ++b) {
    engine::Transform& parent =
        rig[b].parent < 0 ? root.transform() : *bones[static_cast<size_t>(rig[b].parent)];
    GameObject& bone = e.CreateObject(std::string(rig[b].name), &parent);
    bone.transform().SetLocalPosition(rig[b].localPosition);
    bones[b] = &bone.transform();
  }
  if (!skin) return;
  for (const engine::BoneMeshArt& part : skin->parts) {
    GameObject& mesh = e.CreateObject("Mesh", bones[static_cast<size_t>(part.bone)]);
    engine::Material m;
    m.unlit = part.glowing;
    mesh.AddComponent<engine::MeshRenderer>(part.mesh, m);
  }
}

// A standing body: a capsule that does not tip over.
void AddBody(GameObject& root) {
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(kBodyRadius);
  capsule.SetHeight(kBodyHeight);
  capsule.SetCenter({0, kBodyHeight / 2, 0});
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetMass(kBodyMass);
  body.SetFreezeRotation(true);
  root.AddComponent<engine::BlobShadow>().radius = kShadowRadius;
}

GameObject& BuildCharacter(engine::Engine& e, const GameAssets& assets, TypePlayer rarity, int id,
                           bool isPlayer) {
  std::string name = std::string(game::NameOf(rarity)) + std::to_string(id);
  GameObject& root = e.CreateObject(isPlayer ? "Player" : "Enemy " + name);
  if (isPlayer) root.SetTag("Player");
  BuildRig(e, root,
           assets.art.skins.empty() ? nullptr : assets.art.FindSkin(ArtRarity(rarity), id));
  AddBody(root);
  if (isPlayer) {
    root.AddComponent<game::PlayerController>();
    root.AddComponent<game::PlayerCollision>();
  } else {
    root.AddComponent<game::EnemyAIController>().body = &root.transform();
  }
  return root;
}

}  // namespace

std::string PlayerTemplatePath(TypePlayer rarity, int id) {
  return "Players/" + std::string(game::NameOf(rarity)) + std::to_string(id);
}

std::string EnemyTemplatePath(TypePlayer rarity, int id) {
  return "Enemies/" + std::string(game::NameOf(rarity)) + std::to_string(id);
}

void RegisterCharacterTemplates(engine::Engine& engine, GameAssets& assets) {
  for (TypePlayer rarity : kRarities) {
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
  assets.levelResource.ListEnemy.clear();
  for (const game::OpponentEntry& o : assets.opponents) {
    game::EnemyInfor info;
    info.PrefabEnemy = engine.resources().Load(EnemyTemplatePath(o.typeEnemy, o.id));
    info.typeEnemy = o.typeEnemy;
    info.id = o.id;
    info.levelCheck = o.levelCheck;
    if (info.PrefabEnemy) assets.levelResource.ListEnemy.push_back(info);
  }
}

}  // namespace scenes
