/*
 * Runs the dependency check and acts once on its answer. Start launches the check,
 * OnDependencyCheck records the outcome in flags, and Update polls those flags through InitPlugin,
 * which switches analytics on and starts the remote fetch.
 */
#include "game/services/firebase_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "game/services/remote_config_controller.hpp"
#include "game/shared/analytics_controller.hpp"

namespace game {

void FirebaseController::Awake() {
  // A second copy leaves before it takes the shared instance or creates self_, so the first one
  // stays in charge.
  if (instance && instance != this) {
    engine::Log("FirebaseController: one is kept already; the new one is removed");
    engine().Destroy(gameObject());
    return;
  }
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
  self_ = std::make_shared<FirebaseController*>(this);
  isCalledInitPlugin = false;
  isFirebaseInitalized = false;
  isFirebaseCheckDone = false;
}

void FirebaseController::Start() {
  InitFirebase();
}

void FirebaseController::Update() {
  // Continuations are driven before InitPlugin, so an answer delivered in this call is acted on in
  // the same frame.
  if (auto* services = platform::Services::platform()) services->OnFrame(time().unscaledTime);
  InitPlugin();
}

void FirebaseController::InitFirebase() {
  auto* services = platform::Services::platform();
  if (!services) {
    // Without a platform the check is reported as faulted, with dependencyStatus still at its
    // initial UnavailableOther, so the start ends through the same path as a failed check.
    OnDependencyCheck({platform::TaskStatus::Faulted, dependencyStatus});
    return;
  }
  // The callback holds only a weak reference: once the component and its self_ are gone, lock()
  // fails and a late answer is dropped.
  std::weak_ptr<FirebaseController*> alive = self_;
  services->CheckAndFixDependenciesAsync(
      [alive](const platform::Task<platform::DependencyStatus>& task) {
        if (auto self = alive.lock()) (*self)->OnDependencyCheck(task);
      });
}

void FirebaseController::OnDependencyCheck(const platform::Task<platform::DependencyStatus>& task) {
  dependencyStatus = task.result;
  engine::Trace::Emit("remote_config", engine::json::Value::Object(
                                           {{"what", "dependencies"},
                                            {"status", platform::NameOf(dependencyStatus)}}));
  if (dependencyStatus != platform::DependencyStatus::Available) {
    engine::Log("Could not resolve all Firebase dependencies: ",
                platform::NameOf(dependencyStatus));
  } else {
    isFirebaseInitalized = true;
  }
  isFirebaseCheckDone = true;
}

// The one-shot start: never repeated in the run, whatever the outcome.
void FirebaseController::InitPlugin() {
  if (!isFirebaseCheckDone || isCalledInitPlugin) return;
  if (isFirebaseInitalized) {
    if (auto* analytics = AnalyticsController::instance) {
      // Logging has to be allowed before the first LogEvent call.
      analytics->isCanLogEvent = true;
      analytics->LogEvent();
    }
    if (auto* remote = RemoteConfigController::instance) remote->FetchDataAsync();
  }
  // Set outside the branch above, so a failed check also closes the start.
  isCalledInitPlugin = true;
}

}  // namespace game
