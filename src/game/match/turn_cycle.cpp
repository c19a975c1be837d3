// The turn cycle of the match controller: paint, count down, drop, bring back.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "game/match/arena.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/random_draws.hpp"
#include "game/match/tester_panel.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/shared/turn_timings.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

// Tiles 0 to 8, the whole 3x3 floor.
constexpr int kPermutation3X3 = 9;
constexpr int kPermutation4X4 = 15;  // tile 15 is never painted
constexpr float kCountdownScaleFrom = 0.4f;
constexpr float kCountdownScaleSeconds = 0.8f;

// Decides whether a painted tile gets the billboard's picture. c is the number of tiles to paint
// this turn and i counts down from c to 1, so the first tile is safe whatever c is. With c = 5, i
// = 5 and 4 are safe and 3, 2, 1 are decoys; with c = 4, 4 and 3 are safe; with c = 3, just the
// first.
bool IsSafe3X3(int i, int c) {
  return i == c || (i >= 4 && c >= 5) || (i >= 3 && c == 4);
}

// The same scheme for the larger floor. With c = 9, i = 9 down to 5 are safe and four decoys
// remain; with c = 6, 6 and 5 are safe; with c = 5, 5 and 4; with c = 4 or less, just the first.
bool IsSafe4X4(int i, int c) {
  return i == c || (i >= 6 && c >= 9) || (i == 5 && c == 9) || (i >= 5 && c >= 6 && c <= 8) ||
         (i >= 4 && c == 5);
}

engine::json::Value TileList(const std::vector<int>& tiles) {
  engine::json::Value out = engine::json::Value::Array();
  for (int t : tiles)
    out.Push(t);
  return out;
}

}  // namespace

bool GamePlayController::ToolTestSpawns() const {
  return ToolTest::instance && !ToolTest::instance->ListPrefabEnemy.empty();
}

// Painting, dropping and resetting all compare tiles against this value, so the fallback keeps
// them in agreement when there is no billboard.
int GamePlayController::billboardId() const {
  return billboard ? billboard->id : Billboard::kSafeId;
}

void GamePlayController::StartConfigMap() {
  isStart = true;
  // Tested before the level's own spawn, so exactly one of the two fills the floor with opponents.
  if (ToolTestSpawns()) {
    ToolTest::instance->ConfigEnemy();
  } else if (auto* level = Level::instance) {
    level->SpawnEnemy();
  }
  if (JoyStickPanel) JoyStickPanel->SetActive(true);
  Invoke("ConfigTileMap", turn::kFirstPaintAfterTap);
}

void GamePlayController::ConfigTileMap() {
  // This arrives through a delayed call, so the match may have been won in the meantime.
  if (isWon) return;
  if (!isTypeMap3X3) {
    // Both normal paints start the countdown that leads to the drop. The tutorial paint doesn't:
    // its floor waits for the player to enter the trigger.
    ConfigMap4X4();
  } else if (ManagerData::Level() == 1) {
    ConfigMapTutorial();
  } else {
    ConfigMap3X3();
  }
  if (auto* level = Level::instance) level->ConfigNewTurnTarget();
}

void GamePlayController::ConfigMap3X3() {
  PaintTurn(kPermutation3X3, &IsSafe3X3, 3);
}

void GamePlayController::ConfigMap4X4() {
  PaintTurn(kPermutation4X4, &IsSafe4X4, 4);
}

void GamePlayController::SetBillboardId() {
  MapController* map = MapController::instance;
  // The two lists are parallel: one index picks the billboard's picture and the matching tile
  // picture, hence the check for equal length.
  if (!map || map->listSprite.empty() || map->listSprite.size() != map->listSpritePlatform.size()) {
    engine::Log("SetBillboardId: the picture lists are missing or of unequal length");
    return;
  }
  BillBoardSpriteIndex = random().Range(0, static_cast<int>(map->listSprite.size()));
  if (billboard && billboard->spriteRenderer) {
    billboard->spriteRenderer->sprite = map->listSprite[BillBoardSpriteIndex];
  }
  // A new copy each turn without the billboard's tile picture. Decoys are drawn from this pool, so
  // a picture removed in one turn is available again in the next.
  _listSprite = map->listSpritePlatform;
  auto it = std::find(_listSprite.begin(), _listSprite.end(),
                      map->listSpritePlatform[BillBoardSpriteIndex]);
  if (it != _listSprite.end()) _listSprite.erase(it);
}

// The parameter is a tile index, not the random source. Taking over the billboard's id is what
// keeps the tile up in FallingTileMap; the entry in ListTarget makes it a target for this turn.
void GamePlayController::TileMapConfig(int random) {
  TileMap* tile = ListTileMap[random];
  ListTarget.push_back(&tile->transform());
  tile->id = billboardId();
  if (MapController* map = MapController::instance) {
    tile->SetPicture(map->listSpritePlatform[BillBoardSpriteIndex]);
  }
}

// An index into the reduced pool, not into the full picture lists. Callers check first that the
// pool isn't empty.
int GamePlayController::SetCellID() {
  return random().Range(0, static_cast<int>(_listSprite.size()));
}

void GamePlayController::PaintTurn(int permutationSize, bool (*isSafe)(int i, int c),
                                   int lowestCountTurn) {
  // Returning here also skips the countdown, so no drop and no further turn follow from this
  // paint.
  if (static_cast<int>(ListTileMap.size()) < permutationSize) {
    engine::Log("ConfigTileMap: ", ListTileMap.size(), " tiles, ", permutationSize, " needed");
    return;
  }
  // c stays fixed for the whole paint while i counts down; isSafe needs both.
  const int c = CountTurn;
  int i = CountTurn;
  SetBillboardId();
  std::vector<int> safe;
  std::vector<std::pair<int, int>> decoys;
  // The order has no repeats, so no tile is painted twice. The loop ends after CountTurn tiles or
  // at the end of the order, whichever comes first.
  for (int t : RandomWithoutRepeat::GenerateRandomNumbers(random(), permutationSize)) {
    if (i <= 0) break;
    if (isSafe(i, c)) {
      TileMapConfig(t);
      safe.push_back(t);
    } else if (!_listSprite.empty()) {
      int k = SetCellID();
      ListTileMap[t]->SetPicture(_listSprite[k]);
      // Index in the full picture lists: the pool skips the billboard's picture.
      decoys.emplace_back(t, k < BillBoardSpriteIndex ? k : k + 1);
    }
    --i;
  }
  // The next turn paints one tile fewer until the count rests just below the limit. On the 3x3
  // floor it goes 5, 4, 3 and stays at 2, which is one safe tile and one decoy.
  if (CountTurn >= lowestCountTurn) --CountTurn;
  TracePaint(safe, decoys);
  co = StartCoroutine(CountDown());
}

void GamePlayController::TracePaint(const std::vector<int>& safe,
                                    const std::vector<std::pair<int, int>>& decoys) {
  engine::json::Value decoyList = engine::json::Value::Array();
  for (auto [tile, picture] : decoys) {
    decoyList.Push(engine::json::Value::Object({{"tile", tile}, {"picture", picture}}));
  }
  // The turn number advances here, so this must be called once per paint.
  engine::Trace::Emit("paint", engine::json::Value::Object({{"turn", ++turn_},
                                                            {"grid", isTypeMap3X3 ? "3x3" : "4x4"},
                                                            {"picture", BillBoardSpriteIndex},
                                                            {"safe", TileList(safe)},
                                                            {"decoy", decoyList}}));
}

void GamePlayController::SetCountdownVisible(bool visible) {
  if (CountDownNumber) CountDownNumber->gameObject().SetActive(visible);
}

// Shows the numbers one at a time, then drops the floor. CountdownTime is a member, so it is set
// back to its first value after the loop, or the next turn would skip its countdown.
engine::Routine GamePlayController::CountDown() {
  co_await engine::WaitForSeconds(turn::kCountdownLead);
  SetCountdownVisible(true);
  while (CountdownTime >= turn::kCountdownLast) {
    if (CountDownNumber) {
      engine::Transform& t = CountDownNumber->transform();
      // Each number starts at 0.4 of its size and grows to full size in 0.8 seconds.
      t.SetLocalScale(engine::Vector3::one() * kCountdownScaleFrom);
      engine::tween::Scale(t, engine::Vector3::one(), kCountdownScaleSeconds);
      // A number without a picture in the list leaves the previous picture showing.
      if (CountdownTime < static_cast<int>(ListSpriteCountDown.size())) {
        CountDownNumber->sprite = ListSpriteCountDown[CountdownTime];
      }
    }
    ConvertSound(CountdownTime);
    engine::Trace::Emit("countdown", engine::json::Value::Object({{"value", CountdownTime}}));
    co_await engine::WaitForSeconds(turn::kCountdownStep);
    --CountdownTime;
  }
  CountdownTime = turn::kCountdownFirst;
  SetCountdownVisible(false);
  FallingTileMap();
  isNewTurn = false;
}

void GamePlayController::ConvertSound(int countDown) {
  if (SoundManager* sound = SoundManager::instance) sound->PlayCountdown(countDown);
}

void GamePlayController::FallingTileMap() {
  if (isWon) return;
  std::vector<int> fell;
  for (size_t k = 0; k < ListTileMap.size(); ++k) {
    TileMap* tile = ListTileMap[k];
    // The tiles become solid before the common ground is switched off below; in the other order
    // characters on a safe tile would have nothing under them for a moment.
    tile->SetColliderEnabled(true);
    // Decoys and unpainted tiles keep their own id and fall alike; just the tiles that took the
    // billboard's id stay.
    if (tile->id != billboardId()) {
      tile->Fall();
      fell.push_back(static_cast<int>(k));
    }
  }
  if (CollidderGroundMap) CollidderGroundMap->SetActive(false);
  engine::Trace::Emit("fall", engine::json::Value::Object({{"tiles", TileList(fell)}}));
  if (ManagerData::Level() != 1) {
    Invoke("ResetNewTurn", turn::kFallToReset);
  } else if (auto* hint = TutorialHint::instance) {
    hint->FloorDropped();  // level 1 keeps its floor down: teach the way out
  }
}

void GamePlayController::ResetNewTurn() {
  // Comes before the test for a won match, so the ground returns even when no further turn
  // follows. It also has to be back before the tile colliders go off below.
  if (CollidderGroundMap) CollidderGroundMap->SetActive(true);
  if (isWon) return;
  if (billboard && billboard->spriteRenderer) billboard->spriteRenderer->sprite = {};
  for (TileMap* tile : ListTileMap) {
    tile->SetColliderEnabled(false);
    // The id still tells which tiles fell, so it is compared before being set back to originId two
    // lines on.
    if (tile->id != billboardId()) tile->ResetNewTurn();
    tile->ClearPicture();
    tile->id = tile->originId;
  }
  engine::Trace::Emit("reset");
  // CheckNewTurn clears the old targets and the paint then adds the new ones, so the two delays
  // have to keep this order.
  Invoke("CheckNewTurn", turn::kResetToNewTargets);
  Invoke("ConfigTileMap", turn::kResetToNextPaint);
}

void GamePlayController::CheckNewTurn() {
  ClearListTarget();
  isNewTurn = true;
  if (auto* level = Level::instance) level->ConfigNewTurnTarget();
  engine::Trace::Emit("new_turn");
}

// ---- the tutorial of level 1 -------------------------------------------------------

void GamePlayController::StartConfigMapTutorial() {
  isStart = true;
  if (TutorialPanel) TutorialPanel->SetActive(true);
  StartCoroutine(waitTutorialStep1Done());
}

engine::Routine GamePlayController::waitTutorialStep1Done() {
  if (JoyStickPanel) JoyStickPanel->SetActive(true);
  co_await engine::WaitForSeconds(turn::kTutorialPaintAfterTap);
  // Here the paint comes before the opponents, the reverse of StartConfigMap.
  ConfigTileMap();
  if (ToolTestSpawns()) {
    ToolTest::instance->ConfigEnemy();
  } else if (auto* level = Level::instance) {
    level->SpawnEnemy();
  }
}

void GamePlayController::ConfigMapTutorial() {
  if (ListTileMap.size() <= kTutorialSafeTile) {
    engine::Log("ConfigMapTutorial: the floor has no tile ", kTutorialSafeTile);
    return;
  }
  SetBillboardId();
  TileMap* safeTile = ListTileMap[kTutorialSafeTile];
  safeTile->id = billboardId();
  if (billboard && billboard->spriteRenderer)
    safeTile->SetPicture(billboard->spriteRenderer->sprite);
  std::vector<std::pair<int, int>> decoys;
  for (int t :
       RandomWithoutRepeat::GenerateRandomNumbers(random(), static_cast<int>(ListTileMap.size()))) {
    // The safe tile is already painted and must not be covered by a decoy. The loop ends at two
    // decoys, or at once when the pool is empty.
    if (t == kTutorialSafeTile) continue;
    if (decoys.size() == 2 || _listSprite.empty()) break;
    int k = SetCellID();
    ListTileMap[t]->SetPicture(_listSprite[k]);
    // Turns the pool index back into one for the full lists: with the billboard at 2, pool index 1
    // stays 1 and pool index 2 becomes 3.
    decoys.emplace_back(t, k < BillBoardSpriteIndex ? k : k + 1);
  }
  TracePaint({kTutorialSafeTile}, decoys);
}

}  // namespace game
