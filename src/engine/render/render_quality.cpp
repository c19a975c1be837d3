#include "engine/render/render_quality.hpp"

#include <algorithm>

namespace engine {
namespace {

// A miss: the window's median frame above this share of the budget. Above 1, so a frame
// that only waits for the display's refresh is never one.
constexpr double kMissShare = 1.25;
// A raise undone within this many seconds counts as one that did not fit.
constexpr double kUndoneWithin = 4.0;
// How much more the step above costs when no drop from it was measured.
constexpr double kUnknownStepCost = 1.5;

constexpr int kLowest = static_cast<int>(kRenderLevels.size()) - 1;

}  // namespace

std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
  for (RenderQuality q :
       {RenderQuality::kAuto, RenderQuality::kHigh, RenderQuality::kMedium, RenderQuality::kLow}) {
    if (text == RenderQualityName(q)) return q;
  }
  return std::nullopt;
}

std::string_view RenderQualityName(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::kHigh:
      return "high";
    case RenderQuality::kMedium:
      return "medium";
    case RenderQuality::kLow:
      return "low";
    case RenderQuality::kAuto:
      break;
  }
  return "auto";
}

int QualityController::FixedLevel(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::kMedium:
      return 2;
    case RenderQuality::kLow:
      return 3;
    case RenderQuality::kAuto:
    case RenderQuality::kHigh:
      break;
  }
  return 0;
}

QualityController::QualityController(RenderQuality quality)
    : quality_(quality), level_(FixedLevel(quality)) {}

void QualityController::PassOver(int level) {
  // The top and the bottom stay: there is always somewhere to start and to end.
  if (level > 0 && level < kLowest) passedOver_[static_cast<size_t>(level)] = true;
}

bool QualityController::AddFrame(double seconds, double budget) {
  if (quality_ != RenderQuality::kAuto || !(seconds >= 0) || !(budget > 0)) return false;
  frames_[frameCount_++] = seconds;
  windowSeconds_ += seconds;
  sinceChange_ += seconds;
  if (windowSeconds_ < kWindowSeconds && frameCount_ < static_cast<int>(frames_.size())) {
    return false;
  }
  return EndWindow(budget);
}

bool QualityController::EndWindow(double budget) {
  auto end = frames_.begin() + frameCount_;
  auto middle = frames_.begin() + frameCount_ / 2;
  std::nth_element(frames_.begin(), middle, end);
  const double median = *middle;
  frameCount_ = 0;
  windowSeconds_ = 0;
  lastMedian_ = median;
  if (droppedFrom_ > 0) {
    stepCost_[level_] = std::max(1.0, droppedFrom_ / std::max(median, 1e-6));
    droppedFrom_ = 0;
  }
  if (median > budget * kMissShare && level_ < kLowest) {
    Drop(median);
    return true;
  }
  if (level_ > 0 && sinceChange_ >= raiseWait_) {
    double stepCost = stepCost_[level_] > 0 ? stepCost_[level_] : kUnknownStepCost;
    if (median * stepCost <= budget * kRoomShare) {
      Raise();
      return true;
    }
  }
  return false;
}

void QualityController::Drop(double median) {
  if (lastWasRaise_ && sinceChange_ < kUndoneWithin) {
    raiseWait_ = std::min(raiseWait_ * 2, kLongestRaiseWait);
  } else {
    raiseWait_ = kFirstRaiseWait;
  }
  do {
    ++level_;
  } while (passedOver_[static_cast<size_t>(level_)]);
  droppedFrom_ = median;
  sinceChange_ = 0;
  lastWasRaise_ = false;
}

void QualityController::Raise() {
  do {
    --level_;
  } while (passedOver_[static_cast<size_t>(level_)]);
  sinceChange_ = 0;
  lastWasRaise_ = true;
}

}  // namespace engine
