/*
 * Gives render tests a scene they can inherit and step by fixed frames, and a helper that captures
 * log output for later searching. The capture takes over the trace listener and silences stderr
 * while it lives, then clears the one and restores the other, so two captures must not overlap.
 */
#pragma once
// A headless engine with a renderer, and a watch on the trace for log lines.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_renderer.hpp"
#include "support/engine_with_systems.hpp"

namespace render_test {

// Collects the log lines written while it lives.
class LogWatch {
 public:
  LogWatch() {
    engine::log::SetStderr(false);
    // The listener holds this object's address, so the destructor has to clear it before the lines
    // go away.
    engine::Trace::SetListener([this](const engine::json::Value& v) {
      if (const auto* ev = v.Find("ev"); ev && ev->AsString() == "log") {
        lines.push_back(v.Find("line")->AsString());
      }
    });
  }
  ~LogWatch() {
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  bool Saw(const std::string& part) const {
    for (const std::string& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

class HeadlessScene {
 public:
  HeadlessScene() : renderer(*engine.GetSystem<engine::HeadlessRenderer>()) {}

  engine::Camera& AddCamera(engine::Vector3 position, engine::Vector3 target,
                            const std::string& tag = "MainCamera") {
    engine::GameObject& o = engine.CreateObject("Camera");
    o.SetTag(tag);
    o.transform().SetPosition(position);
    o.transform().LookAt(target);
    return o.AddComponent<engine::Camera>();
  }
  void Frame() { engine.RunFrame(1.0 / 60.0); }

  // Must stay declared above the renderer reference: members are initialised in declaration order,
  // and the constructor fetches the renderer from this engine.
  test_support::EngineWithSystems engine{1, {.systems = engine::SystemOptions::kRenderer}};
  engine::HeadlessRenderer& renderer;
};

}  // namespace render_test
