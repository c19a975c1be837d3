/*
 * Runs the tester's commands and carries the choice of opponents from the toggles to the match. An
 * EnemyPicker adds its template to the shared list when switched on and remembers the slot it got;
 * when switched off it gives that slot back and the later pickers move down. The list is read once
 * play starts, when ConfigEnemy replaces the level's opponents with it. Whether the panel shows is
 * kept in ToolTestSwitch, which outlives a scene load, so the ToolTest of the next scene takes its
 * state from there.
 */
#include "game/match/tester_panel.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"
#include "engine/json/value.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/match/arena.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/shared/scene_names.hpp"
#include "game/state/manager_data.hpp"

namespace game {

using Status = PlayerPrefsManager::Status;

// ---- ToolTest --------------------------------------------------------------------

void ToolTest::Awake() {
  SetInstance(this);
}

void ToolTest::Start() {
  ShowPanel(ToolTestSwitch::instance && ToolTestSwitch::instance->isOpen);
}

// Returns early when nothing would change, so the trace gets one event per real change and not one
// per call.
void ToolTest::ShowPanel(bool shown) {
  if (!panel || panel->activeSelf() == shown) return;
  panel->SetActive(shown);
  engine::Trace::Emit("panel",
                      engine::json::Value::Object({{"name", panel->name()}, {"shown", shown}}));
}

std::optional<int> ToolTest::ParseLevel(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so one plus is dropped here. "+-5" keeps its plus
  // and is refused, where dropping it would have read as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text has to be used up: " +7 " gives 7, while "7a" stops before the end and gives
  // nothing. A number too large for int comes back as an error and gives nothing as well.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

void ToolTest::LoadLevel() {
  std::string text = inputLevel ? inputLevel->text() : std::string();
  std::optional<int> typed = ParseLevel(text);
  if (!typed) {
    engine::Log("ToolTest: \"", text, "\" is not a level number; nothing changes");
    return;
  }
  // Zero and negative numbers parse, so they are brought into range here. Without a Level there is
  // no list to clamp to and just the lower bound holds: -3 becomes 1.
  int level = Level::instance ? Level::instance->ClampToList(*typed) : std::max(*typed, 1);
  if (level != *typed) {
    engine::Log("ToolTest: there is no level ", *typed, "; loading level ", level);
  }
  engine::Trace::Emit("level_jump",
                      engine::json::Value::Object({{"typed", *typed}, {"level", level}}));
  // Stored before the load is asked for, so that the scene coming up finds the new level.
  ManagerData::Level(level);
  engine().scenes().LoadSceneAsync(kMainMenuScene);
}

void ToolTest::RemoveAds() {
  if (auto* ads = AdmobController::instance) {
    ads->RemoveAds();
  } else {
    engine::Log("ToolTest: no ad controller; ads stay as they are");
  }
}

void ToolTest::UnlockAllShop() {
  for (const RewardSkin& skin : rewardSkins) {
    ManagerData::SetPlayerStatus(skin.PlayerType, skin.id, Status::Unlocked, skin.id);
    ManagerData::CountUnlocked(ManagerData::CountUnlocked() + 1);
    ManagerData::CurrentRewardIndex(ManagerData::CurrentRewardIndex() + 1);
  }
  // Called once after the whole loop, so the redraw sees all the new statuses. The function is
  // empty when no shop has set it, and calling an empty std::function throws.
  if (refreshShop) refreshShop();
}

void ToolTest::GetEnviroment(int newEnviroment) {
  if (!enviromentController) return;
  int count = static_cast<int>(enviromentController->ListEnvironment.size());
  // With 5 sceneries the numbers 0 to 4 pass. Anything else leaves both the scene and the stored
  // number alone.
  if (newEnviroment < 0 || newEnviroment >= count) {
    engine::Log("ToolTest: no scenery ", newEnviroment, " of ", count, "; the scenery stays");
    return;
  }
  // Needs the old number as well as the new one, so the stored number is overwritten only
  // afterwards.
  enviromentController->DeActiveCurrentEnviroment(ManagerData::CurrentEnvironment(), newEnviroment);
  ManagerData::CurrentEnvironment(newEnviroment);
}

void ToolTest::GetEnemy(const engine::Prefab* prefabEnemy) {
  ListPrefabEnemy.push_back(prefabEnemy);
}

// The slot of the entry added last, which is why a picker must ask straight after GetEnemy. An
// empty list gives 0, not -1.
int ToolTest::GetIndex() const {
  return ListPrefabEnemy.empty() ? 0 : static_cast<int>(ListPrefabEnemy.size()) - 1;
}

void ToolTest::RemoveIndex(int index) {
  if (index < 0 || index >= static_cast<int>(ListPrefabEnemy.size())) {
    engine::Log("ToolTest: no chosen opponent at ", index);
    return;
  }
  // Closes the gap in the pickers' slots. With A at 0, B at 1 and C at 2, removing 0 leaves B at 0
  // and C at 1. A picker that is off may be shifted too, which does no harm because its next pick
  // sets a new slot.
  for (EnemyPicker* picker : ListEnemyPicker) {
    if (picker->index > index) --picker->index;
  }
  ListPrefabEnemy.erase(ListPrefabEnemy.begin() + index);
}

void ToolTest::ConfigEnemy() {
  if (ListPrefabEnemy.empty()) return;
  Level* level = Level::instance;
  GamePlayController* controller = GamePlayController::instance;
  if (!level || !controller) {
    engine::Log("ToolTest: no level or match controller; the chosen opponents wait");
    return;
  }
  // The opponents already in the level go first. Their list is cleared too, or it would keep
  // pointers to destroyed objects beside the new ones.
  for (EnemyAIController* enemy : level->ListEnemyAIController)
    engine().Destroy(enemy->gameObject());
  level->ListEnemyAIController.clear();
  int amount = static_cast<int>(ListPrefabEnemy.size());
  int points = controller->ListWayPoints ? static_cast<int>(controller->ListWayPoints->size()) : 0;
  // No more opponents are spawned than there are way points: 5 chosen with 3 points spawns the
  // first 3 in choice order. Without a way point list none are spawned.
  if (amount > points) {
    engine::Log("ToolTest: ", amount, " opponents chosen but ", points,
                " way points; spawning the first ", points);
    amount = points;
  }
  controller->AmountEnemy = amount;
  for (int k = 0; k < amount; ++k) {
    const engine::Prefab* prefab = ListPrefabEnemy[static_cast<size_t>(k)];
    if (!prefab) continue;
    if (engine::GameObject* copy = engine().Instantiate(*prefab)) level->SetEnemy(copy, k);
  }
}

// ---- EnemyPicker -----------------------------------------------------------------

void EnemyPicker::Awake() {
  if (toolTest) toolTest->ListEnemyPicker.push_back(this);
  Toggle = GetComponent<engine::ui::Toggle>();
  // The handle is kept because the listener captures this picker and has to be taken off again in
  // OnDestroy.
  if (Toggle) changed_ = Toggle->onValueChanged.AddListener([this](bool on) { EnemyPicked(on); });
}

void EnemyPicker::OnEnable() {
  if (!Toggle) return;
  int current = ManagerData::CurrentPlayer();
  // The character the player is using now can't be picked as an opponent. Id and type must both
  // match, and the test runs again at each enable because the player may have changed character
  // meanwhile.
  bool own = enemyInfor.id == current &&
             NameOf(enemyInfor.typeEnemy) == ManagerData::GetPlayerType(current);
  Toggle->interactable = !own;
}

// The pickers go with their panel and the tool, so the tool's list is left as it is.
void EnemyPicker::OnDestroy() {
  if (Toggle) Toggle->onValueChanged.RemoveListener(changed_);
}

void EnemyPicker::EnemyPicked(bool isOn) {
  if (!toolTest) return;
  if (!isOn) {
    toolTest->RemoveIndex(index);
  } else {
    toolTest->GetEnemy(enemyInfor.PrefabEnemy);
    index = toolTest->GetIndex();
  }
  engine::Trace::Emit("pick",
                      engine::json::Value::Object(
                          {{"enemy", gameObject().name()}, {"on", isOn}, {"index", index}}));
}

// ---- ToolTestSwitch --------------------------------------------------------------

void ToolTestSwitch::Awake() {
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
}

void ToolTestSwitch::Update() {
  engine::Input* input = engine::Input::Of(engine());
  if (input && input->GetKeyDown(engine::Key::F2)) Flip();
}

void ToolTestSwitch::Flip() {
  if (!isAllowed) {
    if (!warned_) engine::Log("F2: the tester's panel opens only with --dev or --test-tool");
    warned_ = true;
    return;
  }
  // Flips even when the scene has no ToolTest; the next one to start reads the flag.
  isOpen = !isOpen;
  if (ToolTest::instance) ToolTest::instance->ShowPanel(isOpen);
}

// A later call reuses the existing switch and overwrites both flags. It doesn't touch a panel
// already on screen, which follows at the next Flip or Start.
ToolTestSwitch& ToolTestSwitch::Install(engine::Engine& engine, bool allowed, bool open) {
  ToolTestSwitch* s = instance;
  if (!s) s = &engine.CreateObject("ToolTestSwitch").AddComponent<ToolTestSwitch>();
  s->isAllowed = allowed;
  s->isOpen = allowed && open;
  return *s;
}

}  // namespace game
