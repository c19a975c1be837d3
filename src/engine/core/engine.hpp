#pragma once
// The engine of one run: objects and their components, time, the random source,
// the clock, delayed calls and routines, scenes, templates and the frame systems.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/hook_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/start_queue.hpp"
#include "engine/core/system.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  Resources& resources() { return resources_; }
  const SlotTable& slots() const { return slots_; }

  // Objects.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(std::string_view resourcePath, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // Marks now, frees at the end of the frame (or after delay seconds of game time).
  void Destroy(GameObject& object, double delay = 0);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Inside a build batch, Awake and OnEnable wait until the outermost batch closes, so
  // a scene or template builder can set fields before components wake.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // Systems.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // Runs one frame of unscaledDelta seconds; see docs/frame_order.md.
  void RunFrame(double unscaledDelta);
  // Builds a scene now, without waiting for a frame (the runner's first scene).
  void LoadSceneNow(std::string_view name);
  // Why the app is away; it is away while any reason holds. Focus: the window lost the
  // focus but stays on the screen. Background: the app left the screen (minimised, hidden,
  // sent to the background). Covered: a full-screen ad of the app's own covers it, which a
  // phone counts as leaving too.
  enum class PauseReason : uint8_t { Focus = 1, Background = 2, Covered = 4 };
  // How far the app went in the pause now told (or the last one): only out of focus, or
  // off the screen (Background or Covered held at some moment of it).
  enum class PauseKind : uint8_t { Focus, Background };
  // Tells every woken component, at once, when the first reason starts (OnApplicationPause
  // true) and when the last one ends (false); reasons that start or end in between are
  // not told. It freezes nothing by itself.
  void SetPaused(PauseReason reason, bool paused);
  // The app to the background and back.
  void SetPaused(bool paused) { SetPaused(PauseReason::Background, paused); }
  bool appPaused() const { return pauseReasons_ != 0; }
  bool pausedFor(PauseReason reason) const {
    return (pauseReasons_ & static_cast<uint8_t>(reason)) != 0;
  }
  // Read it in OnApplicationPause: whether this pause took the app off the screen.
  PauseKind pauseKind() const { return pauseKind_; }
  // Why the game stands still; it stands still while any reason holds. A frozen frame
  // advances real time only: input, the UI, Start and Update of components that runWhileFrozen,
  // rendering, destruction and scene switches go on; game time, Start, fixed steps,
  // other Updates, delayed calls and routines, tweens, animation and LateUpdate wait. A
  // change takes effect at the next frame's clock and writes the trace event "pause" or
  // "resume" when the game starts or stops standing still.
  enum class FreezeReason : uint8_t { Focus = 1, Menu = 2 };
  void SetFrozen(FreezeReason reason, bool frozen);
  bool frozen() const { return freezeReasons_ != 0; }
  bool frozenFor(FreezeReason reason) const {
    return (freezeReasons_ & static_cast<uint8_t>(reason)) != 0;
  }
  // Whether the frame now running (or the last one) runs frozen.
  bool frameFrozen() const { return frameFrozen_; }
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  // Game time of the current frame: what the trace stamps events with.
  double frameTime() const { return frameTime_; }

 private:
  friend class GameObject;
  friend class Component;

  // Copies a template in one build batch, parents it and lets `place` pose it.
  GameObject* Build(const Prefab& prefab, Transform* parent,
                    const std::function<void(Transform&)>& place);
  void OnComponentAdded(Component& component);
  void OnActiveChanged(GameObject& root, const std::vector<std::pair<GameObject*, bool>>& before);
  void Wake(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void EndBuild();
  void AdvanceClock(double unscaledDelta);
  void RunFrozenFrame();
  void FinishFrame();
  void RunFixedSteps();
  void RunStarts();
  void StartComponent(Component& component);
  void MarkDestroyed(GameObject& object);
  void FlushDestroyed();
  void FreeObject(GameObject& object);
  void FreeComponent(Component& component);
  void ApplyPendingLoad();
  void SwitchScene(const std::string& name);

  Time time_;
  Random random_;
  Clock clock_;
  SlotTable slots_;
  Scheduler scheduler_{time_};
  SceneManager scenes_;
  Resources resources_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Every component in creation order; those that woke and wait for their Start, in
  // the same order; the started ones that may have each per-frame hook.
  std::vector<Component*> components_;
  StartQueue unstarted_;
  HookList updaters_{&Component::Update, Component::kUpdateHook};
  HookList fixedUpdaters_{&Component::FixedUpdate, Component::kFixedUpdateHook};
  HookList lateUpdaters_{&Component::LateUpdate, Component::kLateUpdateHook};
  uint64_t created_ = 0;
  std::vector<Component*> pendingWake_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct TimedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  int buildDepth_ = 0;
  double frameTime_ = 0;
  int64_t fixedSteps_ = 0;
  bool quitRequested_ = false;
  uint8_t freezeReasons_ = 0;
  uint8_t pauseReasons_ = 0;
  PauseKind pauseKind_ = PauseKind::Focus;
  bool frameFrozen_ = false;
};

}  // namespace engine
