#pragma once
// The tester's panel: jump to a level, choose the opponents of the next match (in
// choice order, one EnemyPicker toggle per opponent template), switch the scenery,
// unlock every reward skin and switch ads off. When present with chosen templates the
// match start spawns those instead of the level's own.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/shared/enemy_infor.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace engine::ui {
class InputField;
class Toggle;
}  // namespace engine::ui

namespace game {

class EnemyPicker;
class EviromentController;

// One skin of the level-reward list: what UnlockAllShop marks as owned.
struct RewardSkin {
  PlayerPrefsManager::TypePlayer PlayerType = PlayerPrefsManager::TypePlayer::Common;
  int id = 1;
};

class ToolTest : public engine::Component, public engine::SharedInstance<ToolTest> {
 public:
  // The level-reward list's skins, in order.
  std::vector<RewardSkin> rewardSkins;
  // Redraws the shop's cells from the stored statuses and shows its buttons for a shop
  // with nothing left to unlock; set by the shop when there is one.
  std::function<void()> refreshShop;
  EviromentController* enviromentController = nullptr;
  std::vector<const engine::Prefab*> ListPrefabEnemy;
  std::vector<EnemyPicker*> ListEnemyPicker;
  engine::ui::InputField* inputLevel = nullptr;
  // The panel the tester sees; hidden unless the run's switch has it open.
  engine::GameObject* panel = nullptr;

  void Awake() override;
  void Start() override;

  void LoadLevel();
  void RemoveAds();
  void UnlockAllShop();
  void GetEnviroment(int newEnviroment);
  void GetEnemy(const engine::Prefab* prefabEnemy);
  int GetIndex() const;
  void RemoveIndex(int index);
  void ConfigEnemy();

  void ShowPanel(bool shown);
  // A decimal whole number, the whole text (surrounding spaces aside), or nothing.
  static std::optional<int> ParseLevel(std::string_view text);
};

class EnemyPicker : public engine::Component {
 public:
  ToolTest* toolTest = nullptr;
  EnemyInfor enemyInfor;
  int index = 0;
  engine::ui::Toggle* Toggle = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void EnemyPicked(bool isOn);

 private:
  engine::ui::ListenerHandle changed_;
};

// Whether the test panel shows, for the whole run: --test-tool opens it from the start
// and, in a developer's run (--dev or --test-tool), F2 flips it; a player's run never
// opens it. Kept across scene loads, so a level jump keeps the panel open.
class ToolTestSwitch : public engine::Component, public engine::SharedInstance<ToolTestSwitch> {
 public:
  bool isAllowed = false;
  bool isOpen = false;

  void Awake() override;
  void Update() override;
  void Flip();

  // The run's switch, made on first use; open only where allowed.
  static ToolTestSwitch& Install(engine::Engine& engine, bool allowed, bool open);

 private:
  bool warned_ = false;
};

}  // namespace game
