#pragma once
// How much a frame costs to draw, in steps, and the controller that picks the step from
// measured frame times: down when frames miss their budget for a second, up again when
// the step above is expected to fit. Wall-clock input, render output only: nothing of the
// game reads it.
#include <array>
#include <optional>
#include <string_view>

namespace engine {

// One step of the render cost: smooth-edge samples (0: none) and the fraction of the
// window's size the world is drawn at before it is stretched over the window.
struct RenderLevel {
  int samples = 4;
  float scale = 1;
  std::string_view name = "4x MSAA";

  bool operator==(const RenderLevel&) const = default;
};

// Most costly first. The overlay always draws at the window's full size.
inline constexpr std::array<RenderLevel, 5> kRenderLevels = {{
    {4, 1.0f, "4x MSAA"},
    {2, 1.0f, "2x MSAA"},
    {0, 1.0f, "no MSAA"},
    {0, 0.75f, "75% scale"},
    {0, 0.5f, "50% scale"},
}};

// The player's choice: auto adapts; the others hold one step.
enum class RenderQuality { kAuto, kHigh, kMedium, kLow };

// "auto", "high", "medium", "low"; nothing for any other text.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text);
std::string_view RenderQualityName(RenderQuality quality);

class QualityController {
 public:
  // Frames count as missing the budget while their median is above it; the step above
  // is taken again only while it is expected to fit within kRoomShare of the budget.
  static constexpr double kWindowSeconds = 1.0;
  static constexpr double kRoomShare = 0.85;
  // After a raise that had to be undone, the next raise waits twice as long.
  static constexpr double kFirstRaiseWait = 2.0;
  static constexpr double kLongestRaiseWait = 64.0;

  explicit QualityController(RenderQuality quality = RenderQuality::kAuto);

  // One drawn frame: the seconds it took and the seconds it had (one frame at the pace).
  // True when the level changed with it.
  bool AddFrame(double seconds, double budget);

  // A level that draws as the one above it (the driver gives it the same samples) is
  // passed over on the way down and up.
  void PassOver(int level);

  int level() const { return level_; }
  const RenderLevel& renderLevel() const { return kRenderLevels[level_]; }
  RenderQuality quality() const { return quality_; }
  // The median frame time of the last full window (0 before the first).
  double lastMedian() const { return lastMedian_; }

  // The step a fixed choice holds.
  static int FixedLevel(RenderQuality quality);

 private:
  bool EndWindow(double budget);
  void Drop(double median);
  void Raise();

  RenderQuality quality_;
  int level_ = 0;
  // Frame times of the window now filling.
  std::array<double, 256> frames_{};
  int frameCount_ = 0;
  double windowSeconds_ = 0;
  double lastMedian_ = 0;
  // How much more the step above each level costs: the median before a drop over the
  // one of the first window after it. 0: not measured yet.
  std::array<double, kRenderLevels.size()> stepCost_{};
  std::array<bool, kRenderLevels.size()> passedOver_{};
  double droppedFrom_ = 0;
  double raiseWait_ = kFirstRaiseWait;
  double sinceChange_ = 0;
  bool lastWasRaise_ = false;
};

}  // namespace engine
