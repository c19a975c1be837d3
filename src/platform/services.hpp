#pragma once
// The services' common platform and its remote configuration. Asynchronous operations
// take a continuation that the platform runs on the main thread, inside OnFrame, once the
// task has finished. Game code reaches the installed platform through Services::platform().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Available is 0; every other value names why the services cannot run.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string_view NameOf(DependencyStatus status);

enum class TaskStatus { RanToCompletion, Canceled, Faulted };

// A finished task as its continuation sees it.
template <class T>
struct Task {
  TaskStatus status = TaskStatus::RanToCompletion;
  T result{};
  bool IsCanceled() const { return status == TaskStatus::Canceled; }
  bool IsFaulted() const { return status == TaskStatus::Faulted; }
  bool IsCompleted() const { return status == TaskStatus::RanToCompletion; }
};
struct NoResult {};

template <class T>
using Continuation = std::function<void(const Task<T>&)>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  int64_t fetchTime = 0;         // engine::Clock ticks of the last successful fetch; 0: none
  int64_t throttledEndTime = 0;  // engine::Clock ticks: no fetch goes out before this
};

// Where a value came from: the activated remote values, or nothing (a key the source does
// not hold reads as an empty text and 0).
enum class ValueSource { StaticValue, RemoteValue };

struct ConfigValue {
  ValueSource source = ValueSource::StaticValue;
  std::string text;  // the value as text: strings as they are, other values in JSON

  bool IsRemote() const { return source == ValueSource::RemoteValue; }
  const std::string& StringValue() const { return text; }
  // The text as a 64-bit integer; 0 when it is not one.
  int64_t LongValue() const;
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // Fetches the source's values (not yet in use); the continuation sees the task, and
  // Info() then tells the outcome.
  virtual void FetchAsync(Continuation<NoResult> then) = 0;
  virtual ConfigInfo Info() const = 0;
  // Puts the last fetched values in use; the result says whether anything changed.
  virtual void ActivateAsync(Continuation<bool> then) = 0;
  virtual ConfigValue GetValue(std::string_view key) const = 0;
  // Whether a source to fetch from is set; without one every fetch fails, as a normal
  // start without remote configuration does.
  virtual bool HasSource() const { return true; }
};

class ServicePlatform {
 public:
  virtual ~ServicePlatform() = default;
  // Checks (and where it can, fixes) what the services need.
  virtual void CheckAndFixDependenciesAsync(Continuation<DependencyStatus> then) = 0;
  // The remote configuration's default instance.
  virtual RemoteConfig& remoteConfig() = 0;
  // Main thread, once a frame at unscaled game time `now`: runs the continuations of the
  // tasks that have finished.
  virtual void OnFrame(double now) = 0;
};

// The platform game code reaches; null when none is installed.
class Services {
 public:
  static ServicePlatform* platform() { return installed_; }
  // The platform must outlive its installation; null uninstalls.
  static void SetPlatform(ServicePlatform* platform) { installed_ = platform; }

 private:
  inline static ServicePlatform* installed_ = nullptr;
};

}  // namespace platform
