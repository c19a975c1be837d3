#pragma once
// Effects draw from streams of their own, so showing a praise or an emoji never moves
// the draws of the game's shared random source.
#include <cstdint>

#include "engine/core/random.hpp"

namespace game {

// A stream seeded from a copy of `source` and `salt`; the source itself does not move.
inline engine::Random EffectStream(const engine::Random& source, uint64_t salt) {
  engine::Random copy = source;
  return engine::Random(copy.NextU64() ^ salt);
}

}  // namespace game
