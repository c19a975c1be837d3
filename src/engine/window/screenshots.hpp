#pragma once
// Pictures of the finished frame saved at set moments of game time, each once.
#include <filesystem>
#include <vector>

namespace engine {

class GlRenderer;

struct Screenshot {
  double time = 0;
  std::filesystem::path file;
};

class Screenshots {
 public:
  explicit Screenshots(std::vector<Screenshot> due) : due_(std::move(due)) {}
  bool empty() const { return due_.empty(); }
  // Saves every picture due by `now` from the renderer's finished frame (after Present,
  // before the overlay). Without a renderer each is dropped with a log line.
  void TakeDue(double now, const GlRenderer* renderer);

 private:
  std::vector<Screenshot> due_;
};

}  // namespace engine
