/*
 * Fetches remote configuration values, keeps them in a cache file and answers lookups from them,
 * with each outcome delivered by a continuation that the platform runs inside its frame call. A
 * fetch is checked against the throttle, then queues work that takes the answer, parses it into a
 * set held aside and stamps the moment. Lookups see that set after an activation moves it into
 * use. The configuration refers to its platform's settings and shares the platform's queue with
 * the dependency check.
 */
#include "platform/local_services.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/json/value.hpp"

namespace platform {
namespace {

int64_t NowTicks() {
  return engine::Clock::Current().UtcTicks();
}

// Saturates: an interval of any length is a number of ticks.
int64_t Ticks(double seconds) {
  double ticks = seconds * engine::Clock::kTicksPerSecond;
  // Written as a negated "less than" so that NaN, which compares false, saturates too. The limit
  // rounds up to 2^63 as a double, so a value that passes this test does not overflow the cast at
  // the top.
  if (!(ticks < static_cast<double>(std::numeric_limits<int64_t>::max()))) {
    return std::numeric_limits<int64_t>::max();
  }
  return static_cast<int64_t>(ticks);
}

// A worker that has not answered this long after its due moment is taken as timed out, so
// a read stuck where the fetch's own deadline cannot reach (a name lookup) holds no frame.
constexpr std::chrono::seconds kWorkerGrace{1};

// The body's members as text: strings as they are, every other value in JSON.
template <class Values>
std::optional<Values> ParseValues(const std::string& body, std::string& error) {
  auto value = engine::json::Value::Parse(body, &error);
  if (!value) return std::nullopt;
  if (!value->IsObject()) {
    error = "the body is not a JSON object";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, member] : value->members()) {
    // The member 5 and the member "5" both become the text 5, and true becomes the text true; a
    // lookup cannot tell them apart.
    values[key] = member.IsString() ? member.AsString() : member.Dump();
  }
  return values;
}

std::string_view NameOf(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success:
      return "success";
    case LastFetchStatus::Failure:
      return "failure";
    case LastFetchStatus::Pending:
      return "pending";
  }
  return "failure";
}

void TraceFetch(const ConfigInfo& info) {
  // The failure reason is left in place by a later success, so it means something only beside a
  // Failure status.
  bool throttled = info.lastFetchStatus == LastFetchStatus::Failure &&
                   info.lastFetchFailureReason == FetchFailureReason::Throttled;
  engine::Trace::Emit("remote_config",
                      engine::json::Value::Object({{"what", "fetched"},
                                                   {"status", NameOf(info.lastFetchStatus)},
                                                   {"throttled", throttled}}));
}

}  // namespace

// ---- remote configuration ------------------------------------------------------

LocalRemoteConfig::LocalRemoteConfig(LocalServicePlatform& platform,
                                     const LocalServiceSettings& settings)
    : platform_(platform), settings_(settings) {
  // Runs while the platform is still being constructed: its settings are ready, but its queue is
  // declared after this object, so loading must not queue work.
  LoadCache();
}

void LocalRemoteConfig::FetchAsync(Continuation<NoResult> then) {
  auto fail = [then] { then({TaskStatus::Faulted, {}}); };
  // A second fetch during the first fails in a later frame and leaves info_ alone, so the status
  // stays Pending for the one under way.
  if (fetching_) {
    platform_.ContinueAfter(0, fail);
    return;
  }
  // A throttled fetch starts no read and leaves both the fetch moment and the values as they were;
  // only the status, the reason and the end time change.
  if (std::optional<int64_t> end = ThrottleEnd(NowTicks())) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    info_.throttledEndTime = *end;
    TraceFetch(info_);
    platform_.ContinueAfter(0, fail);
    return;
  }
  fetching_ = true;
  info_.lastFetchStatus = LastFetchStatus::Pending;
  engine::Trace::Emit("remote_config", engine::json::Value::Object({{"what", "fetch"}}));
  if (settings_.source.empty()) {
    // Takes the same delay and the same Finish as a real read, so fetching_ is cleared and the
    // status leaves Pending in one place.
    platform_.ContinueAfter(settings_.fetchSeconds, [this, then] {
      Finish({false, {}, "no source is set"}, then);
    });
    return;
  }
  reading_ = std::make_shared<SourceFetch>(settings_.source, settings_.limits);
  // The queue entry holds the read to ask whether it is ready, and the lambda holds it to take the
  // answer, so the read outlives the reset of reading_ in Finish.
  platform_.ContinueAfter(
      settings_.fetchSeconds, [this, then, read = reading_] { Finish(TakeAnswer(*read), then); },
      reading_);
}

SourceAnswer LocalRemoteConfig::TakeAnswer(SourceFetch& read) const {
  // With a timeout of 5 s the wait is limited to 6000 ms. When waitForWorker is off, the work runs
  // only once the read is ready, so there is nothing left to wait for.
  auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(settings_.limits.timeout +
                                                                     kWorkerGrace);
  if (!read.WaitFor(limit)) return {false, {}, "no answer in time"};
  return read.answer();
}

// The end of the minimum interval after the last successful fetch, while it lasts. A
// fetch moment after now (a clock set back, a damaged cache) or before the clock's start
// counts as none.
std::optional<int64_t> LocalRemoteConfig::ThrottleEnd(int64_t now) const {
  if (!fetchedAt_) return std::nullopt;
  if (*fetchedAt_ > now || *fetchedAt_ < 0) {
    engine::Log("remote config: the last fetch is dated ", engine::Clock::FormatUtc(*fetchedAt_),
                ", not a moment that has passed; fetching as if never fetched");
    return std::nullopt;
  }
  int64_t gap = Ticks(settings_.minimumFetchInterval);
  // Fetched at 10:00 with an interval of 12 hours, a fetch at 15:00 is throttled until 22:00, and
  // one at exactly 22:00 goes out.
  if (now - *fetchedAt_ >= gap) return std::nullopt;
  const int64_t kLast = std::numeric_limits<int64_t>::max();
  // The gap may be the saturated maximum, so the room left is compared by subtraction; adding
  // first could overflow.
  return gap > kLast - *fetchedAt_ ? kLast : *fetchedAt_ + gap;
}

void LocalRemoteConfig::Finish(const SourceAnswer& answer, const Continuation<NoResult>& then) {
  // Cleared before the continuation is called, so that it can ask for another fetch without being
  // turned away as a duplicate.
  fetching_ = false;
  reading_.reset();
  std::string error = answer.error;
  std::optional<Values> values;
  if (answer.ok) values = ParseValues<Values>(answer.body, error);
  if (!values) {
    // With no source set this is every start's normal case: the log file keeps it.
    if (settings_.source.empty()) {
      engine::LogDebug("remote config: the fetch failed: ", error);
    } else {
      engine::Log("remote config: the fetch failed: ", error);
    }
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    TraceFetch(info_);
    then({TaskStatus::Faulted, {}});
    return;
  }
  // Replaces an earlier set that was never activated; the values in use do not change here.
  fetched_ = std::move(*values);
  fetchedAt_ = NowTicks();
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.fetchTime = *fetchedAt_;
  // Saves the new fetch moment beside the values still in use, so the throttle holds after a
  // restart. The fetched values reach the file when they are activated.
  SaveCache();
  TraceFetch(info_);
  then({TaskStatus::RanToCompletion, {}});
}

void LocalRemoteConfig::ActivateAsync(Continuation<bool> then) {
  // Compared before the move below empties the fetched set. With nothing fetched since the last
  // activation the result is false and the values stay.
  bool changed = fetched_ && *fetched_ != active_;
  if (fetched_) active_ = std::move(*fetched_);
  fetched_.reset();
  if (changed) SaveCache();
  engine::Trace::Emit("remote_config",
                      engine::json::Value::Object({{"what", "activated"}, {"changed", changed}}));
  // Only the result waits for a frame: lookups already see the new values when this call returns.
  platform_.ContinueAfter(0, [then, changed] { then({TaskStatus::RanToCompletion, changed}); });
}

ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
  auto found = active_.find(key);
  // A missing key gives the default value, a StaticValue with empty text, which callers can tell
  // from a remote empty text by its source.
  if (found == active_.end()) return {};
  return {ValueSource::RemoteValue, found->second};
}

// Cache file: {"fetchedAt": TICKS, "values": {KEY: TEXT, ...}}.
void LocalRemoteConfig::LoadCache() {
  if (settings_.cacheFile.empty()) return;
  SourceAnswer file = ReadRegularFile(settings_.cacheFile.string(), settings_.limits.maxBodyBytes);
  if (!file.ok) return;  // no cache yet
  auto cache = engine::json::Value::Parse(file.body);
  const engine::json::Value* at = cache ? cache->Find("fetchedAt") : nullptr;
  const engine::json::Value* values = cache ? cache->Find("values") : nullptr;
  // Both members are checked before either is used, so a damaged file leaves the moment and the
  // values untouched.
  if (!at || at->kind() != engine::json::Value::Kind::Int || !values || !values->IsObject()) {
    engine::Log("remote config: the cache ", settings_.cacheFile.string(),
                " is not usable; starting without it");
    return;
  }
  fetchedAt_ = at->AsInt();
  info_.fetchTime = *fetchedAt_;
  for (const auto& [key, value] : values->members()) {
    if (value.IsString()) active_[key] = value.AsString();
  }
}

// Written to a side file and moved over the cache, so a crash never leaves half a file.
void LocalRemoteConfig::SaveCache() const {
  if (settings_.cacheFile.empty()) return;
  engine::json::Value values = engine::json::Value::Object();
  for (const auto& [key, text] : active_)
    values.Set(key, text);
  engine::json::Value cache =
      engine::json::Value::Object({{"fetchedAt", fetchedAt_.value_or(0)}, {"values", values}});
  // Appending to the name keeps the side file in the cache's own folder (values.json gives
  // values.json.new), so the rename stays within one folder.
  std::filesystem::path side = settings_.cacheFile;
  side += ".new";
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out << cache.Dump();
    if (!out) {
      engine::Log("remote config: cannot write ", side.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(side, settings_.cacheFile, ec);
  if (ec) engine::Log("remote config: cannot keep the cache: ", ec.message());
}

// ---- the platform --------------------------------------------------------------

LocalServicePlatform::LocalServicePlatform(LocalServiceSettings settings)
    : settings_(std::move(settings)), remoteConfig_(*this, settings_) {}

// A read still under way is called off and left to end on its own thread.
LocalServicePlatform::~LocalServicePlatform() = default;

void LocalServicePlatform::CheckAndFixDependenciesAsync(Continuation<DependencyStatus> then) {
  DependencyStatus status =
      settings_.available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
  ContinueAfter(0, [then, status] { then({TaskStatus::RanToCompletion, status}); });
}

void LocalServicePlatform::ContinueAfter(double delay, std::function<void()> work,
                                         std::shared_ptr<SourceFetch> read) {
  // The order number separates entries with the same due moment.
  pending_.push_back({now_ + delay, nextOrder_++, std::move(read), std::move(work)});
}

void LocalServicePlatform::OnFrame(double now) {
  // Set before any work runs, so a delay asked for by a continuation counts from this frame.
  now_ = now;
  auto ready = [&](Pending& p) {
    if (p.due > now_) return false;
    // With waitForWorker set, an entry is taken at its due moment even if its read is unfinished,
    // and its work then blocks for the answer. Otherwise it stays queued until a frame finds the
    // read ready.
    if (!p.read || settings_.waitForWorker) return true;
    return p.read->ready();
  };
  auto end = std::stable_partition(pending_.begin(), pending_.end(), ready);
  // The ready entries are moved out first, because work that queues more would grow pending_ and
  // invalidate a loop over it.
  std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
  pending_.erase(pending_.begin(), end);
  // If one long frame reaches 2.0, work due at 1.0 runs before work due at 1.5, and equal moments
  // run in the order they were queued.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // What these continuations start lands in pending_, for a later frame.
  for (Pending& p : due)
    p.work();
}

}  // namespace platform
