#pragma once
// Which render quality a window starts with: the option, else the stored setting, else auto.
#include <optional>
#include <string_view>

#include "engine/render/render_quality.hpp"

namespace app {

// The stored setting that holds a player's render quality.
inline constexpr std::string_view kRenderQualityKey = "RenderQuality";

// A stored value that is none of the choices is logged and read as auto; without stored
// settings it is auto too.
engine::RenderQuality ChosenRenderQuality(std::optional<engine::RenderQuality> option);

}  // namespace app
