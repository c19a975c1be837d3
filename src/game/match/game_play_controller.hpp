#pragma once
// The match controller: the hub of the match scene. It places the player's character,
// runs the turn cycle (paint, count down, drop the unsafe tiles, bring them back),
// hands out opponents' targets and ends the match.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/handles.hpp"
#include "game/shared/match_view.hpp"
#include "game/shared/target_ai.hpp"
#include "game/shared/turn_timings.hpp"

namespace engine::ui {
class Image;
}

namespace game {

class Billboard;
class ManagerJoystick;
class TileMap;

class GamePlayController : public engine::Component,
                           public engine::SharedInstance<GamePlayController>,
                           public MatchView {
 public:
  using engine::SharedInstance<GamePlayController>::instance;

  // The tutorial's safe tile: index 1 of the 3x3 floor.
  static constexpr int kTutorialSafeTile = 1;

  engine::Transform* PlayerPosInMap3X3 = nullptr;
  engine::Transform* PlayerPosInMap4X4 = nullptr;
  engine::Transform* PlayerPosInShop = nullptr;
  ManagerJoystick* managerJoystick = nullptr;
  engine::GameObject* Player = nullptr;
  engine::GameObject* LevelComplete = nullptr;
  engine::GameObject* LevelFailed = nullptr;
  engine::GameObject* JoyStickPanel = nullptr;
  engine::ui::Image* CountDownNumber = nullptr;
  const engine::Prefab* FireWorkWin = nullptr;
  const engine::Prefab* FireWorkBonus = nullptr;
  engine::GameObject* CollidderGroundMap = nullptr;
  engine::GameObject* TutorialPanel = nullptr;
  std::vector<engine::Sprite> _listSprite;
  std::vector<engine::Sprite> ListSpriteCountDown;
  // The active floor's own list (registered by its WayPoints), not a copy.
  std::vector<engine::Transform*>* ListWayPoints = nullptr;
  std::vector<engine::Transform*> ListTarget;
  std::vector<TileMap*> ListTileMap;
  int AmountEnemy = 0;
  bool isWon = false;
  bool isLastLevel = false;
  Billboard* billboard = nullptr;
  int CountdownTime = turn::kCountdownFirst;
  bool isNewTurn = true;
  bool isStart = false;
  int CountTurn = 0;
  bool isInShop = false;
  int BillBoardSpriteIndex = 0;
  bool isTypeMap3X3 = false;
  engine::RoutineHandle co;

  void Awake() override;

  // The view the characters read.
  bool started() const override { return isStart; }
  bool won() const override { return isWon; }
  bool newTurn() const override { return isNewTurn; }
  bool inShop() const override { return isInShop; }
  bool grid3x3() const override { return isTypeMap3X3; }
  ManagerJoystick* joystick() const override { return managerJoystick; }
  int OpponentIndex(const EnemyAIController& enemy) const override;
  void Start() override;

  // Set-up and the player's character.
  void SpawnPlayer(int idPlayer, const std::string& typePlayer);
  void SetPlayerPos();
  void StartConfigMap();

  // The turn cycle.
  void ConfigTileMap();
  void ConfigMap3X3();
  void ConfigMap4X4();
  void SetBillboardId();
  void TileMapConfig(int random);
  int SetCellID();
  engine::Routine CountDown();
  void ConvertSound(int countDown);
  void FallingTileMap();
  void ResetNewTurn();
  void CheckNewTurn();

  // The tutorial of level 1.
  void StartConfigMapTutorial();
  engine::Routine waitTutorialStep1Done();
  void ConfigMapTutorial();

  // Targets for opponents.
  TargetAI GetTarget(engine::Transform& obj) override;
  engine::Vector3 MinDistance(const std::vector<engine::Transform*>& ListTransform,
                              engine::Transform& obj);
  void ClearListTarget();

  // The end of a match.
  // A match is under way: started, not won, and the player not dead.
  bool MatchPlaying() const;
  void CheckWin() override;
  engine::Routine WaitShowLevelCompletePanel();
  void ShowLevelCompletePanel();
  void FireWorksWin();
  void FireWorksBonus();
  void InterAdsShow() override;
  void ShowInterWhenDie();
  void ShowLevelFailed();
  void ShowLevelFailedPanel();
  engine::Routine WaitShowLevelFailedPanel();

  // Plain setters used by the arena objects.
  void GetTileMap(std::vector<TileMap*> list) { ListTileMap = std::move(list); }
  void GetGround(engine::GameObject* obj) { CollidderGroundMap = obj; }
  void GetAmountEnemy(int amount) { AmountEnemy = amount; }
  void GetWayPoints(std::vector<engine::Transform*>* list) { ListWayPoints = list; }
  void GetBillBoard(Billboard* billBoard) { billboard = billBoard; }

 protected:
  bool CallMethod(std::string_view name) override;

 private:
  // Paints one turn; the grids differ only in the permutation size and the safe rule.
  void PaintTurn(int permutationSize, bool (*isSafe)(int i, int c), int lowestCountTurn);
  void EndCycle();
  void SetCountdownVisible(bool visible);
  void TracePaint(const std::vector<int>& safe, const std::vector<std::pair<int, int>>& decoys);
  int billboardId() const;
  // The test tool spawns the opponents when it is present with chosen templates.
  bool ToolTestSpawns() const;
  int turn_ = 0;
};

}  // namespace game
