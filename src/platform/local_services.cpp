/*
 * Fetches named text values from an address or a file on a worker thread and passes the outcomes
 * back to the thread that calls OnFrame. FetchAsync starts the read, Finish parses the answer into
 * fetched_, and ActivateAsync moves that set into active_, which is all that GetValue reads.
 * Continuations queue in pending_ through ContinueAfter and run from OnFrame, so a task never
 * completes inside the call that started it. The worker gets its own copies of the source and
 * limits; the remaining state is used without locks, so the other calls belong on one thread.
 */
#include "platform/local_services.hpp"

#include <algorithm>
#include <fstream>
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

int64_t Ticks(double seconds) {
  return static_cast<int64_t>(seconds * engine::Clock::kTicksPerSecond);
}

bool IsAddress(std::string_view source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

SourceAnswer ReadFileSource(const std::filesystem::path& file, size_t maxBytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {false, {}, "cannot read " + file.string()};
  // One byte more than allowed is requested, so an oversized file shows itself without being read
  // whole. With a limit of 10, a 10-byte file gives gcount() 10 and passes, while any longer file
  // gives 11 and is refused. A short read sets the stream's fail bit, which is why the count is
  // used and not the stream state.
  std::string body(maxBytes + 1, '\0');
  in.read(body.data(), static_cast<std::streamsize>(body.size()));
  body.resize(static_cast<size_t>(in.gcount()));
  if (body.size() > maxBytes) {
    return {false, {}, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes"};
  }
  return {true, std::move(body), {}};
}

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
    // {"a": "x", "b": 5} becomes a = x and b = 5, both text. Dumping a string as well would leave
    // its JSON quotes in the value.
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
  // Both fields are needed: a successful fetch leaves the previous failure reason in place, so the
  // reason means something only while the status is Failure.
  bool throttled = info.lastFetchStatus == LastFetchStatus::Failure &&
                   info.lastFetchFailureReason == FetchFailureReason::Throttled;
  engine::Trace::Emit("remote_config",
                      engine::json::Value::Object({{"what", "fetched"},
                                                   {"status", NameOf(info.lastFetchStatus)},
                                                   {"throttled", throttled}}));
}

}  // namespace

SourceAnswer ReadSource(const std::string& source, const engine::net::HttpLimits& limits) {
  if (!IsAddress(source)) return ReadFileSource(source, limits.maxBodyBytes);
  engine::net::HttpAnswer answer = engine::net::HttpGet(source, limits);
  if (answer.outcome != engine::net::HttpAnswer::Outcome::Ok) return {false, {}, answer.error};
  return {true, std::move(answer.body), {}};
}

// ---- remote configuration ------------------------------------------------------

LocalRemoteConfig::LocalRemoteConfig(LocalServicePlatform& platform,
                                     const LocalServiceSettings& settings)
    : platform_(platform), settings_(settings) {
  // This runs while the platform is still being constructed: its settings_ is ready because it is
  // declared before remoteConfig_, but now_ and pending_ are not. Loading must therefore not call
  // ContinueAfter.
  LoadCache();
}

void LocalRemoteConfig::FetchAsync(Continuation<NoResult> then) {
  auto fail = [then] { then({TaskStatus::Faulted, {}}); };
  // A second fetch during a running one faults on its own and leaves info_ alone, so Info() keeps
  // reporting the running fetch as Pending.
  if (fetching_) {
    platform_.ContinueAfter(0, fail);
    return;
  }
  int64_t now = NowTicks();
  // Only a success sets fetchedAt_, so a failed fetch may be retried at once. With the default 12
  // hours and a success at T, a call at T + 1 h is throttled until T + 12 h, and a call at exactly
  // T + 12 h goes out. A moment loaded from the cache counts too, so a restart does not lift the
  // limit.
  int64_t end = fetchedAt_ ? *fetchedAt_ + Ticks(settings_.minimumFetchInterval) : 0;
  if (fetchedAt_ && now < end) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    info_.throttledEndTime = end;
    TraceFetch(info_);
    platform_.ContinueAfter(0, fail);
    return;
  }
  fetching_ = true;
  info_.lastFetchStatus = LastFetchStatus::Pending;
  engine::Trace::Emit("remote_config", engine::json::Value::Object({{"what", "fetch"}}));
  if (settings_.source.empty()) {
    platform_.ContinueAfter(settings_.fetchSeconds, [this, then] {
      Finish({false, {}, "no source is set"}, then);
    });
    return;
  }
  // The async policy starts the read now; a deferred one would never report ready to OnFrame's
  // poll. The future is shared because std::function needs a copyable capture and the queue entry
  // holds a second handle to the same answer.
  std::shared_future<SourceAnswer> worker =
      std::async(std::launch::async, ReadSource, settings_.source, settings_.limits).share();
  platform_.ContinueAfter(
      settings_.fetchSeconds, [this, then, worker] { Finish(worker.get(), then); }, worker);
}

void LocalRemoteConfig::Finish(const SourceAnswer& answer, const Continuation<NoResult>& then) {
  // Cleared before `then` runs, so that a continuation may call FetchAsync again without being
  // taken for an overlapping fetch.
  fetching_ = false;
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
    // fetched_ is not touched on failure: values from an earlier success that still await
    // activation stay available.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    TraceFetch(info_);
    then({TaskStatus::Faulted, {}});
    return;
  }
  fetched_ = std::move(*values);
  // Set before SaveCache, which writes it. The cache then pairs the new moment with the values
  // still active; the fetched ones reach the file only when ActivateAsync puts them in use.
  fetchedAt_ = NowTicks();
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.fetchTime = *fetchedAt_;
  SaveCache();
  TraceFetch(info_);
  then({TaskStatus::RanToCompletion, {}});
}

void LocalRemoteConfig::ActivateAsync(Continuation<bool> then) {
  // Compared before the move below empties the fetched set. A second activation with no fetch in
  // between finds fetched_ empty and reports false.
  bool changed = fetched_ && *fetched_ != active_;
  // The whole map is replaced, so a key missing from the new set no longer resolves. GetValue sees
  // this at once; only the continuation waits for a frame.
  if (fetched_) active_ = std::move(*fetched_);
  // Moving out of an optional's value leaves the optional engaged, so without the reset the next
  // activation would install the moved-from map.
  fetched_.reset();
  if (changed) SaveCache();
  engine::Trace::Emit("remote_config",
                      engine::json::Value::Object({{"what", "activated"}, {"changed", changed}}));
  platform_.ContinueAfter(0, [then, changed] { then({TaskStatus::RanToCompletion, changed}); });
}

ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
  auto found = active_.find(key);
  // An unknown key gives the default ConfigValue: StaticValue with empty text.
  if (found == active_.end()) return {};
  return {ValueSource::RemoteValue, found->second};
}

// Cache file: {"fetchedAt": TICKS, "values": {KEY: TEXT, ...}}.
void LocalRemoteConfig::LoadCache() {
  if (settings_.cacheFile.empty()) return;
  SourceAnswer file = ReadFileSource(settings_.cacheFile, settings_.limits.maxBodyBytes);
  if (!file.ok) return;  // no cache yet
  auto cache = engine::json::Value::Parse(file.body);
  const engine::json::Value* at = cache ? cache->Find("fetchedAt") : nullptr;
  const engine::json::Value* values = cache ? cache->Find("values") : nullptr;
  // Rejecting the file leaves fetchedAt_ unset as well, so the first fetch is not throttled.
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
  std::filesystem::path side = settings_.cacheFile;
  // Appends to the file name, so "cache.json" gets "cache.json.new" beside it and the rename stays
  // within one directory.
  side += ".new";
  {
    // The inner scope closes the stream before the file is renamed.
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

// Pending workers are bounded by their timeout; their futures wait for them here.
LocalServicePlatform::~LocalServicePlatform() = default;

void LocalServicePlatform::CheckAndFixDependenciesAsync(Continuation<DependencyStatus> then) {
  DependencyStatus status =
      settings_.available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
  ContinueAfter(0, [then, status] { then({TaskStatus::RanToCompletion, status}); });
}

void LocalServicePlatform::ContinueAfter(double delay, std::function<void()> work,
                                         std::shared_future<SourceAnswer> worker) {
  // The delay counts from the last OnFrame time, not from the moment of the call. With now_ at
  // 10.0 and a delay of 1.0, frames at 10.9 and 11.1 run the work at 11.1.
  pending_.push_back({now_ + delay, nextOrder_++, std::move(worker), std::move(work)});
}

void LocalServicePlatform::OnFrame(double now) {
  now_ = now;
  auto ready = [&](Pending& p) {
    if (p.due > now_) return false;
    // With waitForWorker set, the entry is ready even if its worker is not; the get() inside its
    // work then blocks the frame until the answer is there.
    if (!p.worker.valid() || settings_.waitForWorker) return true;
    return p.worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  auto end = std::stable_partition(pending_.begin(), pending_.end(), ready);
  // Due entries are moved out and erased before any of them runs, because their work may call
  // ContinueAfter and reallocate pending_.
  std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
  pending_.erase(pending_.begin(), end);
  // Work due at 2.0 runs before work due at 3.0 even if one late frame releases both; equal
  // moments keep the order of their ContinueAfter calls.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // What these continuations start lands in pending_, for a later frame.
  for (Pending& p : due)
    p.work();
}

}  // namespace platform
