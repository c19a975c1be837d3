/*
 * Sets up the match scene, places the player's character and picks targets for opponents. Awake
 * publishes the controller and makes sure a player type is stored, which Start then reads to spawn
 * the character. SpawnPlayer ends in SetPlayerPos, which poses the character by the isInShop and
 * isTypeMap3X3 flags. Opponents ask GetTarget, which prefers the entries of ListTarget and falls
 * back to the floor's way points.
 */
#include "game/match/game_play_controller.hpp"

#include <limits>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/characters/player_controller.hpp"
#include "game/match/level.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/startup/init_game.hpp"
#include "game/state/manager_data.hpp"

namespace game {

using engine::Vector3;
using TypePlayer = PlayerPrefsManager::TypePlayer;

namespace {
constexpr const char* kStartingSkin = "Players/Rare1";
}

bool GamePlayController::CallMethod(std::string_view name) {
  // Methods called by name are looked up here, so renaming one means changing its string and the
  // places that use it.
  static constexpr engine::NamedMethod<GamePlayController> kMethods[] = {
      {"ConfigTileMap", &GamePlayController::ConfigTileMap},
      {"ResetNewTurn", &GamePlayController::ResetNewTurn},
      {"CheckNewTurn", &GamePlayController::CheckNewTurn},
  };
  return CallNamed(this, name, kMethods);
}

void GamePlayController::Awake() {
  // Published twice: match code uses the full controller, while the characters read it through the
  // MatchView interface.
  engine::SharedInstance<GamePlayController>::SetInstance(this);
  MatchView::SetInstance(this);
  if (auto* ads = AdmobController::instance) {
    ads->CheckInterStartShow();
    ads->LoadFirstTimeInGamePlay();
  }
  if (auto* analytics = AnalyticsController::instance) analytics->LogEventLoadEnd();
  // An empty type would leave the path built in SpawnPlayer without its rarity part.
  if (ManagerData::GetPlayerType(ManagerData::CurrentPlayer()).empty()) {
    ManagerData::SetPlayerType(TypePlayer::Rare);
  }
}

void GamePlayController::Start() {
  int id = ManagerData::CurrentPlayer();
  SpawnPlayer(id, ManagerData::GetPlayerType(id));
  if (auto* sound = SoundManager::instance) sound->PlayBGSound(sound->BGMenu);
  if (auto* init = InitGame::instance) {
    // The first scene start of a session only clears the flag; later starts take the ad call
    // instead.
    if (init->isNewSession) {
      init->isNewSession = false;
    } else {
      init->InterAdsShowStartGame();
    }
  }
}

void GamePlayController::SpawnPlayer(int idPlayer, const std::string& typePlayer) {
  if (Player) engine().Destroy(*Player);
  // Cleared at once, so a failed Instantiate below leaves null and not a pointer to the destroyed
  // character.
  Player = nullptr;
  // Type "Rare" with id 3 gives "Players/Rare3". A path that the resources lack is replaced by the
  // starting skin.
  std::string path = "Players/" + typePlayer + std::to_string(idPlayer);
  if (!engine().resources().Has(path) && path != kStartingSkin) {
    engine::Log("SpawnPlayer: no character \"", path, "\"; using ", kStartingSkin);
    path = kStartingSkin;
  }
  Player = engine().Instantiate(path, {}, {});
  if (!Player) return;
  if (auto* analytics = AnalyticsController::instance) analytics->SkinUsed(typePlayer, idPlayer);
  SetPlayerPos();
}

void GamePlayController::SetPlayerPos() {
  if (!Player) return;
  engine::Transform& t = Player->transform();
  if (isInShop) {
    t.SetParent(PlayerPosInShop, true);
    if (auto* player = PlayerController::instance) player->PlayDanceState();
  } else {
    t.SetParent(isTypeMap3X3 ? PlayerPosInMap3X3 : PlayerPosInMap4X4, true);
    if (auto* player = PlayerController::instance; player && player->animator) {
      player->animator->SetBool("DanceState", false);
    }
  }
  // Set after the parent is chosen, so the character stands exactly on that anchor, turned half
  // round relative to it.
  t.SetLocalPosition(Vector3::zero());
  t.SetLocalEulerAngles({0, 180, 0});
}

// ---- targets for opponents -------------------------------------------------------

int GamePlayController::OpponentIndex(const EnemyAIController& enemy) const {
  const Level* level = Level::instance;
  if (!level) return -1;
  const auto& list = level->ListEnemyAIController;
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k] == &enemy) return static_cast<int>(k);
  }
  // -1 means that there is no level or that the opponent is not in its list; callers must check
  // before indexing.
  return -1;
}

TargetAI GamePlayController::GetTarget(engine::Transform& obj) {
  TargetAI targetAI;
  if (!ListTarget.empty()) {
    targetAI.target = MinDistance(ListTarget, obj);
    targetAI.isRightTarget = true;
  } else if (ListWayPoints && !ListWayPoints->empty()) {
    // The upper bound has to be exclusive, as the result indexes the list directly: 9 way points
    // give 0 to 8.
    int index = random().Range(0, static_cast<int>(ListWayPoints->size()));
    targetAI.target = (*ListWayPoints)[index]->position();
  } else {
    // No way points: the opponent stays where it is.
    targetAI.target = obj.position();
  }
  targetAI.isNewTurnTarget = true;
  return targetAI;
}

// Finds the entry nearest to obj, then scatters the result around it. ListTransform must not be
// empty, since front() is read first; GetTarget checks this before calling.
Vector3 GamePlayController::MinDistance(const std::vector<engine::Transform*>& ListTransform,
                                        engine::Transform& obj) {
  Vector3 best = ListTransform.front()->position();
  float bestDistance = std::numeric_limits<float>::infinity();
  for (engine::Transform* t : ListTransform) {
    float d = Vector3::Distance(obj.position(), t->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = t->position();
    }
  }
  // Moves the point by up to 1 on x and z, so opponents that choose the same entry do not all head
  // for one spot. An entry at (4, 0, 6) gives x from 3 to 5 and z from 5 to 7, with the height
  // kept.
  float x = random().Range(best.x - 1, best.x + 1);
  float z = random().Range(best.z - 1, best.z + 1);
  return {x, best.y, z};
}

void GamePlayController::ClearListTarget() {
  ListTarget.clear();
}

}  // namespace game
