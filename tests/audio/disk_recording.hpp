#pragma once
// The real mixer on SDL's disk audio driver: what it mixes is written to a file, read
// back when the recording finishes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/runtime/install_systems.hpp"
#include "tools/sound_levels.hpp"

namespace audio_test {

class DiskRecording {
 public:
  explicit DiskRecording(const std::string& name)
      : file_(std::filesystem::temp_directory_path() /
              ("tilefall_" + name + "-" + std::to_string(getpid()) + ".raw")) {
    std::filesystem::remove(file_);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    engine::log::SetStderr(false);
    engine_ = std::make_unique<engine::Engine>();
    audio_ = engine::InstallSystems(*engine_,
                                    {.headless = false, .systems = engine::SystemOptions::kAudio})
                 .audio;
  }
  ~DiskRecording() {
    engine_.reset();
    engine::log::SetStderr(true);
    std::filesystem::remove(file_);
  }

  engine::Engine& engine() { return *engine_; }
  // Null when the disk driver did not open.
  engine::Audio* audio() { return audio_->hasDevice() ? audio_ : nullptr; }

  // Closes the device and reads every sample it wrote (interleaved stereo).
  std::vector<int16_t> Finish() {
    engine_.reset();
    std::ifstream in(file_, std::ios::binary);
    return check::ReadRawSamples(in);
  }

 private:
  std::filesystem::path file_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Audio* audio_ = nullptr;
};

}  // namespace audio_test
