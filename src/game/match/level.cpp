/*
 * Turns the stored level number into a match and later supplies its opponents. Waking picks the
 * level's record, then sets up scenery, platform material and grid; the material must come before
 * ShowGrid, which applies it to the platforms. The match controller must already be registered,
 * because the results are written into it and set-up stops without it. SpawnEnemy collects the
 * opponents' AI components in ListEnemyAIController, the list ConfigNewTurnTarget walks to hand
 * out targets.
 */
#include "game/match/level.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/match/arena.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/random_draws.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void Level::Awake() {
  SetInstance(this);
  ConfigLevelData();
}

void Level::ConfigLevelData() {
  GamePlayController* controller = GamePlayController::instance;
  if (!GameConfigData || GameConfigData->LevelData.empty() || !controller) {
    engine::Log("Level: no level list or no match controller; the level is not set up");
    return;
  }
  const auto& levels = GameConfigData->LevelData;
  int n = LevelNumber();
  if (n != ManagerData::Level()) {
    engine::Log("Level: stored level ", ManagerData::Level(), " is outside the list of ",
                levels.size(), " levels; playing level ", n);
  }
  // Levels count from 1, so level 1 is record 0. LevelNumber keeps n inside the list: with 40
  // levels, a stored 50 plays level 40.
  LevelData = levels[n - 1];
  ConfigEnviroment();
  controller->isLastLevel = LevelData.isLastLevel;
  if (MapController* map = MapController::instance) {
    int platform = GetPlatform(LevelData.platform);
    // If the list has no material at this index, MaterialPlatform keeps its previous value.
    if (platform < static_cast<int>(map->ListFlatform.size())) {
      MaterialPlatform = map->ListFlatform[platform];
    }
  }
  // Missing shares stay 0. Percentages of 70 and 30 become weights 0.7 and 0.3, and drawing entry
  // 0 selects the 3x3 grid.
  std::vector<float> weights = {0, 0};
  for (size_t i = 0; i < 2 && i < LevelData.typeMapPercent.size(); ++i) {
    weights[i] = LevelData.typeMapPercent[i] / 100.0f;
  }
  bool is3X3 = RandomPercent::PickOne(random(), weights) == 0;
  ShowGrid(is3X3);
  engine::Trace::Emit("level",
                      engine::json::Value::Object({{"level", n},
                                                   {"grid", is3X3 ? "3x3" : "4x4"},
                                                   {"opponents", LevelData.amountEnemy},
                                                   {"listSize", static_cast<int>(levels.size())}}));
}

// The controller is used here without a test, so callers must check it first, as ConfigLevelData
// does.
void Level::ShowGrid(bool is3X3) {
  GamePlayController* controller = GamePlayController::instance;
  CameraFollow* camera = CameraFollow::instance;
  controller->CountTurn = is3X3 ? 5 : 10;
  // The flag first: the floor's anchors and the camera read it as they wake.
  controller->isTypeMap3X3 = is3X3;
  if (auto* map = is3X3 ? Map3X3 : Map4X4) map->SetActive(true);
  if (auto* points = is3X3 ? WayPoint3X3 : WayPoint4X4) points->SetActive(true);
  ConfigPlatform(is3X3 ? ListPlatform3X3 : ListPlatform4X4);
  if (camera && is3X3) camera->CamOffsetMap3x3();
  // The 4x4 offset is the vector from PlayerPos2 to CamSecondPos: a camera at (0, 10, -8) and a
  // player at (0, 0, 2) give (0, 10, -10). If either anchor is missing, the offset stays as it
  // was.
  if (camera && !is3X3 && camera->CamSecondPos && camera->PlayerPos2) {
    camera->camOffset = camera->CamSecondPos->position() - camera->PlayerPos2->position();
  }
  controller->ListTileMap = is3X3 ? ListTileMap3X3 : ListTileMap4X4;
}

int Level::LevelNumber() const {
  return ClampToList(ManagerData::Level());
}

int Level::ClampToList(int level) const {
  level = std::max(level, 1);
  // With no list there is no upper limit, so the number is just held to at least 1.
  if (!GameConfigData || GameConfigData->LevelData.empty()) return level;
  return std::min(level, static_cast<int>(GameConfigData->LevelData.size()));
}

int Level::GetPlatform(int platform) {
  // Platforms 1 to 7 pass through; 0, negative numbers and anything from 8 up give material 0.
  return platform >= 1 && platform < kPlatformCount ? platform : 0;
}

void Level::ConfigPlatform(const std::vector<engine::MeshRenderer*>& ListFlatform) {
  for (engine::MeshRenderer* renderer : ListFlatform)
    renderer->material = MaterialPlatform;
}

// Takes the first drawn index that differs from current, so the scenery changes: with current 3, a
// draw of 3, 0, 5 gives 0. current itself comes back only if the draw holds nothing else.
int Level::DrawNextEnvironment(int current) {
  for (int e : RandomWithoutRepeat::GenerateRandomNumbers(random(), kEnvironmentCount)) {
    if (e != current) return e;
  }
  return current;
}

void Level::ConfigEnviroment() {
  int current = ManagerData::CurrentEnvironment();
  int next = ManagerData::NextEnvironment();
  // -1 in both stored values means no scenery has been drawn yet. The current one is then drawn at
  // random and the next one drawn against it, whatever the level number.
  if (current == -1 && next == -1) {
    current = random().Range(0, kEnvironmentCount);
    ManagerData::CurrentEnvironment(current);
    if (enviromentController) enviromentController->GetCurrentEnviroment(current);
    ManagerData::NextEnvironment(DrawNextEnvironment(current));
    return;
  }
  // Levels 1, 5, 9 and so on move to the stored next scenery and draw a new one to follow. Other
  // levels fall through and show the stored current scenery again.
  if (LevelNumber() % 4 == 1) {
    current = next;
    ManagerData::CurrentEnvironment(current);
    if (enviromentController) enviromentController->GetCurrentEnviroment(current);
    ManagerData::NextEnvironment(DrawNextEnvironment(current));
    return;
  }
  if (enviromentController) enviromentController->GetCurrentEnviroment(current);
}

// Rejects the template that matches the player's own skin, and templates not yet open at this
// level: levelCheck 5 passes from level 5 on. Id and type name are compared together, because one
// id may occur under several types.
bool Level::IsDifferenctPlayer(const LevelResource& resource, int index) const {
  const EnemyInfor& t = resource.ListEnemy[index];
  int playerId = ManagerData::CurrentPlayer();
  if (t.id == playerId && NameOf(t.typeEnemy) == ManagerData::GetPlayerType(playerId)) return false;
  return LevelNumber() >= t.levelCheck;
}

std::vector<const engine::Prefab*> Level::Templates(const LevelResource* resource,
                                                    bool rules) const {
  std::vector<const engine::Prefab*> out;
  // An empty result for a null resource lets SpawnTemplates try its fallbacks without testing
  // either pointer.
  if (!resource) return out;
  for (size_t i = 0; i < resource->ListEnemy.size(); ++i) {
    const EnemyInfor& t = resource->ListEnemy[i];
    if (t.PrefabEnemy && (!rules || IsDifferenctPlayer(*resource, static_cast<int>(i)))) {
      out.push_back(t.PrefabEnemy);
    }
  }
  return out;
}

// The eligible templates of the loaded list; else, so the match can be won, those of the
// built-in list; else any template with a character.
std::vector<const engine::Prefab*> Level::SpawnTemplates() const {
  std::vector<const engine::Prefab*> eligible = Templates(levelResource, true);
  if (!eligible.empty()) return eligible;
  engine::Log("SpawnEnemy: the opponent list has no eligible template at level ", LevelNumber(),
              "; using the built-in opponent list for this level");
  eligible = Templates(builtInResource, true);
  if (!eligible.empty()) return eligible;
  engine::Log("SpawnEnemy: no built-in template is eligible at level ", LevelNumber(),
              " either; using any template");
  eligible = Templates(builtInResource, false);
  // With the rules off, built-in templates still come before loaded ones. The result can be empty,
  // which SpawnEnemy turns into a level with no opponents.
  return eligible.empty() ? Templates(levelResource, false) : eligible;
}

void Level::SpawnEnemy() {
  GamePlayController* controller = GamePlayController::instance;
  if (!controller || (!levelResource && !builtInResource)) return;
  std::vector<const engine::Prefab*> eligible = SpawnTemplates();
  int amount = LevelData.amountEnemy;
  int points = controller->ListWayPoints ? static_cast<int>(controller->ListWayPoints->size()) : 0;
  // Opponent k spawns on way point k, so there can't be more opponents than points: 12 wanted with
  // 9 points gives 9. An unregistered list counts as 0 points.
  if (amount > points) {
    engine::Log("SpawnEnemy: ", amount, " opponents but ", points, " way points; spawning ",
                points);
    amount = points;
  }
  if (eligible.empty()) {
    engine::Log("SpawnEnemy: no opponent template at all; the level has no opponents");
    amount = 0;
  }
  // Stored after both reductions, so the controller does not count opponents the loop never tries
  // to spawn.
  controller->AmountEnemy = amount;
  for (int k = 0; k < amount; ++k) {
    const engine::Prefab* prefab = eligible[random().Range(0, static_cast<int>(eligible.size()))];
    if (engine::GameObject* copy = engine().Instantiate(*prefab)) SetEnemy(copy, k);
  }
}

void Level::SetEnemy(engine::GameObject* enemy, int temp) {
  GamePlayController* controller = GamePlayController::instance;
  if (!enemy || !controller || !controller->ListWayPoints) return;
  if (auto* ai = enemy->GetComponentInChildren<EnemyAIController>(true)) {
    ListEnemyAIController.push_back(ai);
  }
  auto& points = *controller->ListWayPoints;
  // An index with no way point leaves the opponent where it was instantiated.
  if (temp >= 0 && temp < static_cast<int>(points.size())) {
    enemy->transform().SetPosition(points[temp]->position());
  }
}

// Gives each living opponent a fresh target and traces them together. GetTarget falls back to
// random way points while ListTarget is empty, so that list must be filled before this call if
// opponents are to head for its entries.
void Level::ConfigNewTurnTarget() {
  GamePlayController* controller = GamePlayController::instance;
  if (!controller) return;
  engine::json::Value given = engine::json::Value::Array();
  for (size_t k = 0; k < ListEnemyAIController.size(); ++k) {
    EnemyAIController* enemy = ListEnemyAIController[k];
    // Dead opponents stay in the list, so k keeps naming the same opponent in the trace from turn
    // to turn.
    if (enemy->isDie) continue;
    enemy->targetAI = controller->GetTarget(enemy->BodyTransform());
    const engine::Vector3 t = enemy->targetAI.target;
    given.Push(engine::json::Value::Object({{"enemy", static_cast<int>(k)},
                                            {"x", t.x},
                                            {"z", t.z},
                                            {"safe", enemy->targetAI.isRightTarget}}));
  }
  engine::Trace::Emit("targets", engine::json::Value::Object({{"given", given}}));
}

}  // namespace game
