#pragma once
// The character templates: one player template per skin under "Players/" + rarity +
// id, and one opponent template per skin under "Enemies/" + rarity + id.
#include <string>

#include "engine/core/engine.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace scenes {

class GameAssets;

std::string PlayerTemplatePath(game::PlayerPrefsManager::TypePlayer rarity, int id);
std::string EnemyTemplatePath(game::PlayerPrefsManager::TypePlayer rarity, int id);
void RegisterCharacterTemplates(engine::Engine& engine, GameAssets& assets);

}  // namespace scenes
