// One physics step of the largest match: 16 kinematic tiles, 10 opponents as
// ragdolls of 11 bodies, each with its two trigger capsules (the volume on its
// root and the hit volume on a child of it), 11 character capsules and 4 trigger
// volumes. Our world
// is measured side by side with a bare Bullet world cloned from it (same shapes,
// masses, groups, joints, in the same order), so the ratio is the cost of our
// layer: reading and writing transforms, rebuilding nothing, finding trigger
// pairs and delivering their events.
//
// The bare world filters pairs as ours does (no trigger with its own character, no
// two bones of one ragdoll), so both consider the same pairs; it keeps Bullet's own
// contact test for every pair that remains.
//
// "bare" is stepSimulation alone; "bare_sync" adds what any game on Bullet does
// by hand each step: place the animated bodies, read the moved ones back and scan
// the manifolds for trigger contacts. ratio = ours / bare, ratio_sync = ours /
// bare_sync.
//
// Two phases of a match: "upright" (ragdolls kinematic, following animated
// rigs that move every step) and "ragdoll" (all tumbling, kicked up now and then
// so they never sleep). Each benchmark iteration is one step; the reported time
// is the step alone, and the counters give the median in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/ragdoll.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world_impl.hpp"
#include "support/humanoid_rig.hpp"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace pd = engine::physics_detail;

constexpr float kDt = 0.02f;
constexpr int kOpponents = 10;
constexpr int kKickEvery = 60;

Vector3 OpponentSpot(int i) {
  return {-3 + 2.0f * (i % 4), 0, -3 + 2.2f * (i / 4)};
}

// Where the animated opponent stands at a step: a slow walk on a small circle.
Vector3 AnimatedSpot(int i, int step) {
  float a = 0.05f * step + i;
  return OpponentSpot(i) + Vector3(0.3f * std::cos(a), 0, 0.3f * std::sin(a));
}

// The match in our engine.
struct Match {
  Match(bool ragdolled, bool groundVolume)
      : world(engine.AddSystem(std::make_unique<engine::PhysicsWorld>())) {
    for (int i = 0; i < 16; ++i) {
      auto& tile = engine.CreateObject("Tile");
      tile.SetTag("Ground");
      tile.transform().SetPosition({-3 + 2.0f * (i % 4), -0.1f, -3 + 2.0f * (i / 4)});
      tile.AddComponent<engine::BoxCollider>().SetSize({1.9f, 0.2f, 1.9f});
      tile.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    }
    if (groundVolume) Volume("Ground", {0, 0.5f, 0}, {8, 1, 8});
    Volume("DieCollider", {0, -10, 0}, {40, 2, 40});
    Volume("DieTrigger", {0, -5, 0}, {40, 2, 40});
    Volume("Untagged", {3, 1, 3}, {2, 2, 2});
    for (int i = 0; i < kOpponents; ++i) {
      auto& root = engine.CreateObject("Opponent");
      root.transform().SetPosition(OpponentSpot(i));
      std::map<std::string, Transform*> made;
      for (const test_support::RigBone& b : test_support::kHumanoidRig) {
        auto& bone = engine.CreateObject(b.name, b.parent ? made[b.parent] : &root.transform());
        bone.transform().SetLocalPosition(b.local);
        made[b.name] = &bone.transform();
      }
      roots.push_back(&root.transform());
      ragdolls.push_back(engine::BuildRagdoll(root.transform()));
      Capsule(root, 0.3f, 1.0f, 0.4f);
      Capsule(engine.CreateObject("HitVolume", &root.transform()), 0.55f, 1.9f, 0.95f);
      if (ragdolled) engine::SetRagdollAnimated(ragdolls.back(), false);
    }
    for (int i = 0; i < 11; ++i) {
      auto& character = engine.CreateObject(i == 0 ? "Player" : "Mover");
      character.transform().SetPosition(OpponentSpot(i) + Vector3(1, 0, 1));
      character.AddComponent<engine::CharacterController>().SetCenter({0, 1, 0});
    }
    world.impl().Flush();
  }

  void Volume(const char* tag, Vector3 at, Vector3 size) {
    auto& volume = engine.CreateObject(tag);
    volume.SetTag(tag);
    volume.transform().SetPosition(at);
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
  }

  // An opponent's own trigger capsule.
  static void Capsule(engine::GameObject& on, float radius, float height, float centre) {
    auto& capsule = on.AddComponent<engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    capsule.SetCenter({0, centre, 0});
  }

  // What the game does between steps (not timed).
  void Prepare(int step, bool ragdolled) {
    for (int i = 0; i < kOpponents; ++i) {
      if (!ragdolled) {
        roots[i]->SetPosition(AnimatedSpot(i, step));
      } else if (step % kKickEvery == i) {
        ragdolls[i].hips->AddForce({0, 60, 0}, engine::ForceMode::Impulse);
      }
    }
  }

  void Step() { world.FixedStep(kDt); }

  engine::Engine engine;
  engine::PhysicsWorld& world;
  std::vector<Transform*> roots;
  std::vector<engine::Ragdoll> ragdolls;
};

// The same bodies in a plain Bullet world.
struct Bare {
  explicit Bare(Match& match) {
    world->setGravity(btVector3(0, -9.81f, 0));
    for (int i = 0; i < kOpponents; ++i)
      rootPoses[i] = btTransform(btQuaternion::getIdentity(), pd::ToBt(OpponentSpot(i)));
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    pd::Impl& impl = match.world.impl();
    std::map<const btRigidBody*, btRigidBody*> bodies;
    btCollisionObjectArray& objects = impl.world().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* source = objects[i];
      btCollisionShape* shape = Clone(source->getCollisionShape());
      const btBroadphaseProxy* proxy = source->getBroadphaseHandle();
      if (const btRigidBody* rb = btRigidBody::upcast(source)) {
        float mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(rb->getCollisionFlags());
        body->setWorldTransform(rb->getWorldTransform());
        body->setInterpolationWorldTransform(rb->getWorldTransform());
        body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
        body->setFlags(rb->getFlags());
        body->setActivationState(rb->getActivationState());
        body->setUserPointer(rb->getUserPointer());
        world->addRigidBody(body.get(), proxy->m_collisionFilterGroup,
                            proxy->m_collisionFilterMask);
        bodies[rb] = body.get();
        auto* entry = static_cast<const pd::Entry*>(rb->getUserPointer());
        if (entry->kind == pd::Kind::Kinematic) Animate(*entry, *body, match);
        if (entry->kind == pd::Kind::Dynamic) dynamic.push_back(body.get());
        if (entry->record->object->name() == "Hips") hips.push_back(body.get());
        owned.push_back(std::move(body));
      } else {
        auto object = std::make_unique<btCollisionObject>();
        auto* entry = static_cast<const pd::Entry*>(source->getUserPointer());
        object->setUserPointer(source->getUserPointer());
        object->setCollisionShape(shape);
        object->setCollisionFlags(source->getCollisionFlags());
        object->setWorldTransform(source->getWorldTransform());
        if (entry->kind == pd::Kind::Trigger) Animate(*entry, *object, match);
        object->setActivationState(source->getActivationState());
        world->addCollisionObject(object.get(), proxy->m_collisionFilterGroup,
                                  proxy->m_collisionFilterMask);
        owned.push_back(std::move(object));
      }
    }
    for (int i = 0; i < impl.world().getNumConstraints(); ++i) {
      btTypedConstraint* c = impl.world().getConstraint(i);
      btRigidBody& a = *bodies[&c->getRigidBodyA()];
      btRigidBody& b = *bodies[&c->getRigidBodyB()];
      std::unique_ptr<btTypedConstraint> copy;
      if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
        auto made =
            std::make_unique<btConeTwistConstraint>(a, b, cone->getAFrame(), cone->getBFrame());
        made->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan());
        for (int axis = 0; axis < 3; ++axis)
          made->setParam(BT_CONSTRAINT_ERP, cone->getParam(BT_CONSTRAINT_ERP, axis), axis);
        copy = std::move(made);
      } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
        auto made =
            std::make_unique<btHingeConstraint>(a, b, hinge->getAFrame(), hinge->getBFrame());
        made->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit());
        made->setParam(BT_CONSTRAINT_ERP, hinge->getParam(BT_CONSTRAINT_ERP));
        copy = std::move(made);
      }
      world->addConstraint(copy.get(), true);
      constraints.push_back(std::move(copy));
    }
  }

  ~Bare() {
    for (auto& c : constraints)
      world->removeConstraint(c.get());
    for (auto& o : owned) {
      if (auto* rb = btRigidBody::upcast(o.get())) {
        world->removeRigidBody(rb);
      } else {
        world->removeCollisionObject(o.get());
      }
    }
  }

  btCollisionShape* Clone(const btCollisionShape* s) {
    std::unique_ptr<btCollisionShape> copy;
    switch (s->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        auto* box = static_cast<const btBoxShape*>(s);
        auto made = std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin());
        made->setMargin(box->getMargin());
        copy = std::move(made);
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE:
        copy = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(s)->getRadius());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(s);
        float r = c->getRadius(), h = 2 * c->getHalfHeight();
        if (c->getUpAxis() == 0) copy = std::make_unique<btCapsuleShapeX>(r, h);
        if (c->getUpAxis() == 1) copy = std::make_unique<btCapsuleShape>(r, h);
        if (c->getUpAxis() == 2) copy = std::make_unique<btCapsuleShapeZ>(r, h);
        break;
      }
      default:
        copy = std::make_unique<btEmptyShape>();
        break;
    }
    shapes.push_back(std::move(copy));
    return shapes.back().get();
  }

  // A kinematic body's or a trigger's pose relative to its opponent's root, to animate it.
  void Animate(const pd::Entry& entry, btCollisionObject& body, Match& match) {
    const Transform* t = &entry.record->object->transform();
    while (t->parent())
      t = t->parent();
    for (int i = 0; i < kOpponents; ++i) {
      if (match.roots[i] != t) continue;
      btTransform root(btQuaternion::getIdentity(), pd::ToBt(t->position()));
      animated.push_back({&body, i, root.inverse() * body.getWorldTransform()});
    }
  }

  void Prepare(int step, bool ragdolled) {
    if (!ragdolled) {
      for (int i = 0; i < kOpponents; ++i)
        rootPoses[i] = btTransform(btQuaternion::getIdentity(), pd::ToBt(AnimatedSpot(i, step)));
      return;
    }
    for (int i = 0; i < kOpponents; ++i) {
      if (step % kKickEvery != i) continue;
      hips[i]->activate(true);
      hips[i]->applyCentralImpulse(btVector3(0, 60, 0));
    }
  }

  // The animated bodies placed from their rig's root.
  void PushAnimated() {
    for (auto& a : animated) {
      a.body->setWorldTransform(rootPoses[a.opponent] * a.local);
      a.body->activate(true);
    }
  }

  void Step() { world->stepSimulation(kDt, 0, kDt); }

  // What a game on bare Bullet would also do each step: read the moved bodies
  // back and look for trigger contacts.
  void ReadBack() {
    poses.resize(dynamic.size());
    for (size_t i = 0; i < dynamic.size(); ++i) {
      if (dynamic[i]->isActive()) poses[i] = dynamic[i]->getWorldTransform();
    }
    pairs = 0;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      if (!((m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
            btCollisionObject::CF_NO_CONTACT_RESPONSE))
        continue;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        if (m->getContactPoint(j).getDistance() < 0) {
          ++pairs;
          break;
        }
      }
    }
  }

  struct Animated {
    btCollisionObject* body;
    int opponent;
    btTransform local;
  };
  pd::CharacterFilter filter;
  std::unique_ptr<btDefaultCollisionConfiguration> config =
      std::make_unique<btDefaultCollisionConfiguration>();
  std::unique_ptr<btCollisionDispatcher> dispatcher =
      std::make_unique<btCollisionDispatcher>(config.get());
  std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver =
      std::make_unique<btSequentialImpulseConstraintSolver>();
  std::unique_ptr<btDiscreteDynamicsWorld> world = std::make_unique<btDiscreteDynamicsWorld>(
      dispatcher.get(), broadphase.get(), solver.get(), config.get());
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> owned;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  std::vector<Animated> animated;
  std::vector<btRigidBody*> dynamic;
  std::vector<btRigidBody*> hips;
  std::vector<btTransform> poses;
  std::vector<btTransform> rootPoses = std::vector<btTransform>(kOpponents);
  int pairs = 0;
};

template <class F>
double Microseconds(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Interleaves the two worlds step by step, so both see the same load on a busy
// machine; iteration time is our step.
void BM_MatchStep(benchmark::State& state) {
  const bool ragdolled = state.range(0) == 1;
  const bool groundVolume = state.range(1) == 1;
  Match match(ragdolled, groundVolume);
  Bare bare(match);
  std::vector<double> ours, plain, synced;
  int step = 0;
  for (int i = 0; i < 60; ++i, ++step) {  // settle before measuring
    match.Prepare(step, ragdolled), match.Step();
    bare.Prepare(step, ragdolled), bare.PushAnimated(), bare.Step();
  }
  for (auto _ : state) {
    match.Prepare(step, ragdolled);
    double us = Microseconds([&] { match.Step(); });
    bare.Prepare(step, ragdolled);
    double pushUs = Microseconds([&] { bare.PushAnimated(); });
    double bareUs = Microseconds([&] { bare.Step(); });
    double readUs = Microseconds([&] { bare.ReadBack(); });
    ours.push_back(us);
    plain.push_back(bareUs);
    synced.push_back(pushUs + bareUs + readUs);
    state.SetIterationTime(us * 1e-6);
    ++step;
  }
  double o = Median(ours), p = Median(plain), s = Median(synced);
  state.counters["ours_us"] = o;
  state.counters["bare_us"] = p;
  state.counters["bare_sync_us"] = s;
  state.counters["ratio"] = p > 0 ? o / p : 0;
  state.counters["ratio_sync"] = s > 0 ? o / s : 0;
  state.counters["objects"] = match.world.objectCount();
  state.counters["joints"] = match.world.constraintCount();
  state.counters["pairs"] = match.world.impl().world().getPairCache()->getNumOverlappingPairs();
  state.counters["manifolds"] = match.world.impl().world().getDispatcher()->getNumManifolds();
  state.counters["bare_manifolds"] = bare.dispatcher->getNumManifolds();
  state.counters["bare_pairs"] = bare.world->getPairCache()->getNumOverlappingPairs();
  state.SetLabel(std::string(ragdolled ? "ragdoll" : "upright") +
                 (groundVolume ? "" : ", no ground volume"));
}
// The match as the game has it, then without the ground volume around the
// characters (three volumes only): there Bullet has little to do, and our fixed
// cost per body shows.
BENCHMARK(BM_MatchStep)
    ->ArgNames({"ragdolled", "ground"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
