#pragma once
// Brings the services up once per run: the dependency check at the first frame, then,
// when it reports the services available, analytics switched on with its session start
// and one remote fetch. Drives the service platform's main-thread continuations each
// frame. One per run, kept across scene loads.
#include <memory>

#include "engine/core/component.hpp"
#include "platform/services.hpp"

namespace game {

class FirebaseController : public engine::Component,
                           public engine::SharedInstance<FirebaseController> {
 public:
  bool isFirebaseInitalized = false;
  bool isFirebaseCheckDone = false;
  bool isCalledInitPlugin = false;
  platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;

  void Awake() override;
  void Start() override;
  void Update() override;

  void InitFirebase();

 private:
  void OnDependencyCheck(const platform::Task<platform::DependencyStatus>& task);
  void InitPlugin();

  // Continuations reach the component only while it lives.
  std::shared_ptr<FirebaseController*> self_;
};

}  // namespace game
