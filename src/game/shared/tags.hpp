#pragma once
// The object tags the game sets and compares.

namespace game::tags {

// Standing ground: floor tiles in place and the floor's common collider.
inline constexpr const char* kGround = "Ground";
// The engine's plain tag, which a fallen tile carries until it is back.
inline constexpr const char* kDefault = "Default";
// The kill volume under the arena.
inline constexpr const char* kDieCollider = "DieCollider";
// The lock volume above the kill volume: an opponent inside stops acting.
inline constexpr const char* kDieTrigger = "DieTrigger";
// An opponent's hit volume.
inline constexpr const char* kEnemy = "Enemy";
// The player's character.
inline constexpr const char* kPlayer = "Player";

}  // namespace game::tags
