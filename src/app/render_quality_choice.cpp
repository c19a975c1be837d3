#include "app/render_quality_choice.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace app {

engine::RenderQuality ChosenRenderQuality(std::optional<engine::RenderQuality> option) {
  if (option) return *option;
  const engine::PlayerPrefs* prefs = engine::PlayerPrefs::instance();
  std::string stored = prefs ? prefs->GetString(kRenderQualityKey) : std::string();
  if (stored.empty()) return engine::RenderQuality::kAuto;
  if (auto quality = engine::ParseRenderQuality(stored)) return *quality;
  engine::Log("stored setting ", kRenderQualityKey, " = \"", stored,
              "\" is none of auto, high, medium, low; using auto");
  return engine::RenderQuality::kAuto;
}

}  // namespace app
