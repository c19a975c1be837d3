/*
 * Spawns a random picture as a UI copy at the screen point of the player's EmojiKick anchor. Awake
 * publishes the shared instance and splits off the random stream, so it has to run before
 * SpawnEmoji. SpawnEmoji draws from that stream only once a copy exists, so a call that returns
 * null leaves the sequence of pictures unchanged.
 */
#include "game/characters/emoji_effect.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_space.hpp"
#include "game/characters/player_collision.hpp"
#include "game/effects/emoji.hpp"

namespace game {
namespace {

constexpr uint64_t kEmojiStream = 0x454d4f4a49ull;

}  // namespace

void EmojiEffect::Awake() {
  SetInstance(this);
  stream_ = random().Split(kEmojiStream);
}

engine::GameObject* EmojiEffect::SpawnEmoji() {
  PlayerCollision* player = PlayerCollision::instance;
  if (!PrefabEmoji || ListEmoji.empty() || !player || !player->EmojiKick) {
    // The warning is logged once per component, because the same gap would show up at each knock.
    if (!warned_) {
      engine::Log("EmojiEffect on '", name(), "': no emoji template, pictures or anchor");
      warned_ = true;
    }
    return nullptr;
  }
  auto screen = engine::ui::MainCameraScreenPoint(engine(), player->EmojiKick->position());
  if (!screen) return nullptr;
  engine::GameObject* copy = engine().Instantiate(PrefabEmoji, &transform());
  if (!copy) return nullptr;
  if (auto* rect = copy->GetComponent<engine::ui::RectTransform>()) {
    rect->SetPosition({screen->x, screen->y, 0});
  }
  // Every picture of the list can come up, the last one too.
  int index = stream_.Range(0, static_cast<int>(ListEmoji.size()));
  if (auto* image = copy->GetComponent<engine::ui::Image>()) image->sprite = ListEmoji[index];
  // The copy gets its own stream seeded by one draw, so however much it draws later, the pictures
  // picked here don't shift.
  if (auto* emoji = copy->GetComponent<Emoji>())
    emoji->SetStream(engine::Random(stream_.NextU64()));
  engine::Trace::Emit("emoji", engine::json::Value::Object({{"picture", index}}));
  return copy;
}

}  // namespace game
