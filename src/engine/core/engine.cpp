#include "engine/core/engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/main_loop_work.hpp"
#include "engine/core/trace.hpp"

namespace engine {

Engine::Engine(uint64_t seed) : random_(seed) {}

Engine::~Engine() {
  // Free every object with its hooks, so components never outlive the engine parts
  // they link to.
  for (auto& object : objects_) {
    if (!object->transform().parent()) MarkDestroyed(*object);
  }
  FlushDestroyed();
  systems_.clear();
}

// ---- objects -------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  object.slots_ = &slots_;
  object.slotId_ = slots_.Acquire(&object);
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  return Build(prefab, parent, nullptr);
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return Build(prefab, parent, [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

GameObject* Engine::Build(const Prefab& prefab, Transform* parent,
                          const std::function<void(Transform&)>& place) {
  if (!prefab) {
    Log("Instantiate: empty template");
    return nullptr;
  }
  BuildScope scope(*this);
  GameObject& root = prefab.build(*this);
  if (parent) root.transform().SetParent(parent, false);
  if (place) place(root.transform());
  return &root;
}

GameObject* Engine::Instantiate(std::string_view resourcePath, Vector3 position,
                                Quaternion rotation, Transform* parent) {
  const Prefab* prefab = resources_.Load(resourcePath);
  return prefab ? Instantiate(*prefab, position, rotation, parent) : nullptr;
}

void Engine::Destroy(GameObject& object, double delay) {
  if (delay > 0) {
    timedDestroys_.push_back({object.ref(), time_.time + delay});
    return;
  }
  if (object.destroyed_) return;
  MarkDestroyed(object);
}

void Engine::MarkDestroyed(GameObject& object) {
  if (object.destroyed_) return;
  destroyQueue_.push_back(&object);
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (auto& c : o->components_)
      c->destroyed_ = true;
    for (Transform* child : o->transform().children())
      stack.push_back(&child->gameObject());
  }
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  componentDestroyQueue_.push_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  object.transform().root().gameObject().keptAcrossLoads_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->name() == name && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->CompareTag(tag) && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

// ---- lifecycle -----------------------------------------------------------------

void Engine::OnComponentAdded(Component& component) {
  component.creation_ = created_++;
  components_.push_back(&component);
  if (buildDepth_ > 0) {
    pendingWake_.push_back(&component);
  } else if (component.gameObject().activeInHierarchy()) {
    Wake(component);
  }
}

void Engine::Wake(Component& component) {
  if (component.destroyed_) return;
  if (!component.awoken_) {
    component.awoken_ = true;
    unstarted_.Add(component);
    component.Awake();
  }
  if (component.enabled_ && !component.destroyed_ && component.gameObject().activeInHierarchy()) {
    Activate(component);
  }
}

void Engine::Activate(Component& component) {
  if (component.enabledCalled_) return;
  component.enabledCalled_ = true;
  component.OnEnable();
}

void Engine::Deactivate(Component& component) {
  scheduler_.StopAll(component);
  if (!component.enabledCalled_) return;
  component.enabledCalled_ = false;
  component.OnDisable();
}

void Engine::OnActiveChanged(GameObject& /*root*/,
                             const std::vector<std::pair<GameObject*, bool>>& before) {
  if (buildDepth_ > 0) return;  // the batch wakes what is active when it closes
  for (auto [object, wasActive] : before) {
    bool now = object->activeInHierarchy();
    if (now == wasActive) continue;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < object->components_.size(); ++i) {
      Component& c = *object->components_[i];
      if (now) {
        Wake(c);
      } else {
        Deactivate(c);
      }
    }
  }
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Index loop: Awake may create more objects, which join the end of the list.
  for (size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i];
    if (c->gameObject().activeInHierarchy()) Wake(*c);
  }
  pendingWake_.clear();
}

// ---- frame ---------------------------------------------------------------------

// Frame order (docs/frame_order.md). Components run in creation order, systems in the
// order they were added.
//   1. clock: the gap cut to maximumDeltaTime (0.1 s), game time += gap * timeScale
//   2. input: each system's ProcessInput (events, UI pointer handling, the bot's finger)
//   3. Start of components that became active since the last Start pass
//   4. fixed steps of 0.02 s, at most five: every FixedUpdate (the game camera follows),
//      then each FixedStep (physics, then its trigger calls); a fast clock's excess is
//      dropped
//   5. Start of components made during the steps, then every Update
//   6. due delayed calls and routines, earliest due first
//   7. tweens, then animation
//   8. LateUpdate, then Render (3D scene, then the UI's 2D layer)
//   9. deferred destruction: OnDisable, OnDestroy, systems drop their links
//  10. a scene load requested in the previous frame (or before it) switches
//  11. the main-loop work queue's share of the frame (work without threads)
// The runner then does the rest: Session::AfterFrame, and when windowed Present (the 2D
// layer), due screenshots, the developer overlay, the swap and pacing. SetPaused only
// calls OnApplicationPause; frames go on. A frozen frame (SetFrozen) runs 1. with no game
// time, 2., Start (if due) and Update of the components that runWhileFrozen, then 8.'s
// Render, 9., 10. and 11.
void Engine::RunFrame(double unscaledDelta) {
  frameFrozen_ = frozen();
  AdvanceClock(unscaledDelta);
  if (frameFrozen_) {
    RunFrozenFrame();
    return;
  }
  for (auto& s : systems_)
    s->ProcessInput();
  RunStarts();
  RunFixedSteps();
  RunStarts();
  updaters_.Run();
  scheduler_.RunDue();
  for (auto& s : systems_)
    s->UpdateTweens(time_.deltaTime, time_.unscaledDeltaTime);
  for (auto& s : systems_)
    s->Animate(time_.deltaTime);
  lateUpdaters_.Run();
  for (auto& s : systems_)
    s->Render();
  FinishFrame();
}

void Engine::AdvanceClock(double unscaledDelta) {
  // Sums stay in double: float frame steps drift by a frame within minutes.
  double unscaled = std::clamp(unscaledDelta, 0.0, double(time_.maximumDeltaTime));
  double scaled = frameFrozen_ ? 0.0 : unscaled * time_.timeScale;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  time_.unscaledTime += unscaled;
  time_.deltaTime = static_cast<float>(scaled);
  time_.time += scaled;
  frameTime_ = time_.time;
}

void Engine::RunFrozenFrame() {
  for (auto& s : systems_)
    s->ProcessInput();
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->runWhileFrozen || !c->isActiveAndEnabled()) continue;
    if (!c->started_) StartComponent(*c);
    c->Update();
  }
  for (auto& s : systems_)
    s->Render();
  FinishFrame();
}

void Engine::FinishFrame() {
  for (auto& t : timedDestroys_) {
    GameObject* o = t.object.Get();
    if (o && t.due <= time_.time + 1e-6) MarkDestroyed(*o);
  }
  std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
    return !t.object.Get() || t.object.Get()->destroyed_;
  });
  FlushDestroyed();
  ApplyPendingLoad();
  MainLoopWork::Shared().Pump();
}

void Engine::RunFixedSteps() {
  const double step = time_.fixedDeltaTime;
  const double frameTime = time_.time;
  const float frameDelta = time_.deltaTime;
  const int maxSteps =
      std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / step - 1e-6)));
  int steps = 0;
  time_.inFixedStep = true;
  while (time_.fixedTime + step <= frameTime + 1e-9) {
    if (steps++ == maxSteps) {
      fixedSteps_ = static_cast<int64_t>(frameTime / step);  // drop what a stall left over
      time_.fixedTime = static_cast<double>(fixedSteps_) * step;
      break;
    }
    // Counted, not summed, so step n is at exactly n * step.
    time_.fixedTime = static_cast<double>(++fixedSteps_) * step;
    time_.time = time_.fixedTime;
    time_.deltaTime = static_cast<float>(step);
    fixedUpdaters_.Run();
    for (auto& s : systems_)
      s->FixedStep(static_cast<float>(step));
  }
  time_.inFixedStep = false;
  time_.time = frameTime;
  time_.deltaTime = frameDelta;
}

void Engine::RunStarts() {
  unstarted_.Run(created_, [this](Component& c) { StartComponent(c); });
}

void Engine::StartComponent(Component& component) {
  component.started_ = true;
  updaters_.Add(component);
  fixedUpdaters_.Add(component);
  lateUpdaters_.Add(component);
  component.Start();
}

void Engine::SetPaused(PauseReason reason, bool paused) {
  const bool was = appPaused();
  const auto bit = static_cast<uint8_t>(reason);
  pauseReasons_ = paused ? (pauseReasons_ | bit) : (pauseReasons_ & ~bit);
  if (!was && paused) pauseKind_ = PauseKind::Focus;
  if (paused && reason != PauseReason::Focus) pauseKind_ = PauseKind::Background;
  if (was == appPaused()) return;
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
  }
}

void Engine::SetFrozen(FreezeReason reason, bool frozen) {
  const bool was = this->frozen();
  const auto bit = static_cast<uint8_t>(reason);
  freezeReasons_ = frozen ? (freezeReasons_ | bit) : (freezeReasons_ & ~bit);
  if (was == this->frozen()) return;
  const char* why = reason == FreezeReason::Focus ? "focus" : "menu";
  Trace::Emit(frozen ? "pause" : "resume", json::Value::Object({{"reason", why}}));
}

void Engine::Quit() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
  }
}

// ---- destruction ---------------------------------------------------------------

void Engine::FreeComponent(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  scheduler_.Forget(c);
  for (auto& s : systems_)
    s->OnComponentDestroyed(c);
  slots_.Release(c.slotId_);
  auto it = std::find(components_.begin(), components_.end(), &c);
  if (it != components_.end()) *it = nullptr;
  unstarted_.Remove(c);
  updaters_.Remove(c);
  fixedUpdaters_.Remove(c);
  lateUpdaters_.Remove(c);
}

void Engine::FreeObject(GameObject& root) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* o : order) {
    for (auto& c : o->components_)
      FreeComponent(*c);
  }
  root.transform().DetachFromParent();
  for (GameObject* o : order)
    slots_.Release(o->slotId_);
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
    return std::find(order.begin(), order.end(), o.get()) != order.end();
  });
}

void Engine::FlushDestroyed() {
  // Hooks may destroy more; keep going until the queues stay empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : components) {
      GameObject& owner = c->gameObject();
      if (owner.destroyed_) continue;  // freed with its object below
      FreeComponent(*c);
      std::erase_if(owner.components_,
                    [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : objects) {
      // A child queued on its own is already gone if its parent was freed first.
      bool alive = std::any_of(objects_.begin(), objects_.end(),
                               [&](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
      if (alive) FreeObject(*o);
    }
  }
  std::erase(components_, nullptr);
  unstarted_.Compact();
  updaters_.Compact();
  fixedUpdaters_.Compact();
  lateUpdaters_.Compact();
}

// ---- scenes --------------------------------------------------------------------

void Engine::ApplyPendingLoad() {
  auto& pending = scenes_.pending_;
  if (!pending) return;
  if (pending->progress < 0.9f) {
    pending->progress = 0.9f;  // requested this frame: switch at the end of the next
    return;
  }
  auto load = std::move(pending);
  pending.reset();
  SwitchScene(load->name);
  load->progress = 1;
  load->isDone = true;
}

void Engine::LoadSceneNow(std::string_view name) {
  if (!scenes_.Has(name)) {
    Log("LoadScene: no scene named \"", name, "\"");
    return;
  }
  SwitchScene(std::string(name));
}

void Engine::SwitchScene(const std::string& name) {
  for (auto& o : objects_) {
    if (!o->transform().parent() && !o->keptAcrossLoads_) MarkDestroyed(*o);
  }
  FlushDestroyed();
  for (auto& s : systems_)
    s->OnSceneUnloaded();
  scenes_.active_ = name;
  {
    BuildScope scope(*this);
    for (auto& s : systems_)
      s->OnSceneLoaded(name);
    scenes_.builders_.find(name)->second(*this);
  }
  Trace::Emit("scene", json::Value::Object({{"name", name}}));
}

}  // namespace engine
