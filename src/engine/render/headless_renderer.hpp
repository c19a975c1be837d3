#pragma once
// The renderer of headless runs and tests: every component registers and updates as in
// the window, nothing is drawn. The screen has a fixed size.
#include "engine/render/renderer.hpp"

namespace engine {

class HeadlessRenderer : public Renderer {
 public:
  explicit HeadlessRenderer(Engine& engine, int width = 540, int height = 960);
  void Resize(int width, int height) { SetScreenSize(width, height); }
};

}  // namespace engine
