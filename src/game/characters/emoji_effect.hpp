#pragma once
// Pops a random emoji up at the player's character at each knock-over. The copies live
// under this component's object, a UI container laid out in screen pixels.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/handles.hpp"

namespace game {

class EmojiEffect : public engine::Component, public engine::SharedInstance<EmojiEffect> {
 public:
  // A UI image carrying an Emoji.
  engine::Prefab PrefabEmoji;
  std::vector<engine::Sprite> ListEmoji;

  void Awake() override;

  // The new emoji, or null when there is no template, picture or anchor.
  engine::GameObject* SpawnEmoji();

 private:
  engine::Random stream_;
  bool warned_ = false;
};

}  // namespace game
