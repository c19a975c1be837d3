// The Bullet world, registration of components and the step.
#include "engine/physics/world_impl.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics_detail {

Impl::Impl(PhysicsWorld& owner) : owner_(owner) {
  Recreate();
}

Impl::~Impl() {
  // Joints go first because their constraints hold raw pointers to the bodies. Components can
  // outlive this object, so their back pointers are nulled and a later RemoveCollider or
  // RemoveBody returns at its first check.
  for (auto& slot : joints_) {
    Disconnect(*slot);
    slot->joint->slot_ = nullptr;
  }
  for (auto& record : records_) {
    DestroyEntries(*record);
    if (record->body) record->body->record_ = nullptr;
    for (Collider* c : record->colliders)
      c->record_ = nullptr;
  }
}

// A fresh Bullet world; the objects still registered are rebuilt into it.
void Impl::Recreate() {
  for (auto& slot : joints_)
    Disconnect(*slot);
  for (auto& record : records_) {
    DestroyEntries(*record);
    MarkShapeDirty(*record);
  }
  // Torn down in reverse of construction: the world points to the solver, broadphase and
  // dispatcher, and the dispatcher to the configuration.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<OverlapDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  world_->setGravity(ToBt(gravity_));
  // Bounds of sleeping objects stay put; a static moved by code updates its own.
  world_->setForceUpdateAllAabbs(false);
  // Set even when there are no records, so the next Flush reconnects joints and refreshes the
  // entry lists against the new world.
  jointsDirty_ = true;
  listsDirty_ = true;
}

void Impl::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bodies take the world's gravity when added; give it to those already in.
  for (Entry* e : dynamic_) {
    if (!(e->body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) e->body->setGravity(ToBt(gravity));
  }
}

// ---- registration ------------------------------------------------------------

Record& Impl::RecordFor(GameObject& object) {
  auto it = byObject_.find(&object);
  if (it != byObject_.end()) return *it->second;
  // Held by unique_ptr so that the raw pointers in byObject_, dirty_ and the components stay valid
  // when records_ grows.
  records_.push_back(std::make_unique<Record>());
  Record& record = *records_.back();
  record.object = &object;
  byObject_[&object] = &record;
  return record;
}

void Impl::Queue(Record& record) {
  if (record.queued) return;
  record.queued = true;
  dirty_.push_back(&record);
}

void Impl::MarkShapeDirty(Record& record) {
  record.shapeDirty = true;
  Queue(record);
}

void Impl::MarkCharacter(const Transform& root) {
  for (auto& record : records_) {
    // Walks from the record's object up to the top, so the root's own record matches as well as
    // those below it.
    for (const Transform* t = &record->object->transform(); t; t = t->parent()) {
      if (t != &root) continue;
      MarkShapeDirty(*record);
      break;
    }
  }
}

void Impl::MarkFlagsDirty(Record& record) {
  record.flagsDirty = true;
  Queue(record);
}

void Impl::DropIfEmpty(Record& record) {
  if (!record.empty()) return;
  DestroyEntries(record);
  // Flush would otherwise follow a dangling pointer. The record itself is freed by the last
  // statement here, so callers must not touch it afterwards.
  std::erase(dirty_, &record);
  byObject_.erase(record.object);
  std::erase_if(records_, [&](const std::unique_ptr<Record>& r) { return r.get() == &record; });
}

void Impl::AddCollider(Collider& collider) {
  if (collider.record_) return;
  Record& record = RecordFor(collider.gameObject());
  record.colliders.push_back(&collider);
  collider.record_ = &record;
  // The id is given once and kept when the collider is disabled and enabled again; 0 means none
  // yet. Trigger pairs are keyed and sorted by these ids.
  if (collider.id_ == 0) collider.id_ = nextColliderId_++;
  MarkShapeDirty(record);
}

void Impl::RemoveCollider(Collider& collider) {
  if (!collider.record_) return;
  Record& record = *collider.record_;
  std::erase(record.colliders, &collider);
  collider.record_ = nullptr;
  MarkShapeDirty(record);
  DropIfEmpty(record);
  DropPairsOf(collider);  // last: it may run trigger handlers
}

void Impl::AddBody(Rigidbody& body) {
  if (body.record_) return;
  Record& record = RecordFor(body.gameObject());
  // The refused body keeps a null record_, so removing it later does nothing to the body already
  // registered.
  if (record.body) {
    Log("Rigidbody on '", body.name(), "': the object has one already; this one is ignored");
    DropIfEmpty(record);
    return;
  }
  record.body = &body;
  body.record_ = &record;
  MarkShapeDirty(record);
}

void Impl::RemoveBody(Rigidbody& body) {
  if (!body.record_) return;
  Record& record = *body.record_;
  // Bullet holds the live velocities of a dynamic body, so they are copied to the component before
  // its entry is rebuilt or destroyed.
  if (record.bodyEntry && record.bodyEntry->kind == Kind::Dynamic) {
    body.velocity_ = FromBt(record.bodyEntry->body->getLinearVelocity());
    body.angularVelocity_ = FromBt(record.bodyEntry->body->getAngularVelocity());
  }
  record.body = nullptr;
  body.record_ = nullptr;
  MarkShapeDirty(record);
  DropIfEmpty(record);
}

Entry* Impl::EntryOf(const Rigidbody& body) {
  return body.record_ ? body.record_->bodyEntry : nullptr;
}

Entry* Impl::EntryOf(const Collider& collider) {
  // A registered collider can still have no entry, because AddCollider only marks the record and
  // Flush builds it.
  if (!collider.record_) return nullptr;
  for (auto& entry : collider.record_->entries) {
    const auto& cs = entry->colliders;
    if (std::find(cs.begin(), cs.end(), &collider) != cs.end()) return entry.get();
  }
  return nullptr;
}

// ---- step --------------------------------------------------------------------

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    // An object that meets nothing (a body with collisions off) needs no bounds.
    if (object->getBroadphaseHandle()->m_collisionFilterMask == 0) continue;
    updateSingleAabb(object);
  }
}

void Impl::Flush() {
  if (!dirty_.empty()) {
    // Index loop: nothing here queues more, but stay safe if it ever does.
    for (size_t i = 0; i < dirty_.size(); ++i) {
      Record& record = *dirty_[i];
      // A rebuild takes precedence when both flags are set. Changed settings alone keep the Bullet
      // object, and do nothing if the record has no body entry.
      if (record.shapeDirty) {
        Rebuild(record);
      } else if (record.flagsDirty && record.bodyEntry) {
        ApplyBodySettings(*record.bodyEntry);
      }
      record.shapeDirty = record.flagsDirty = record.queued = false;
    }
    dirty_.clear();
  }
  // Runs after the records, since constraints must refer to the rebuilt bodies.
  if (jointsDirty_) FlushJoints();
  if (listsDirty_) RefreshLists();
}

void Impl::Step(float dt) {
  Flush();
  // Registrations are flushed even when time stands still, but no trigger events are delivered.
  if (dt <= 0) return;
  PushTransforms();
  // With zero substeps Bullet takes a single step of exactly dt and keeps no remainder: a dt of
  // 0.02 advances the world by 0.02.
  world_->stepSimulation(dt, 0, dt);
  PullTransforms();
  UpdateTriggers();
}

// Kinematic bodies and colliders follow their transforms; a dynamic body whose
// transform was moved by code is teleported there.
void Impl::PushTransforms() {
  // Rebuilding replaces entries that the loops below are walking, so rescaled records are
  // collected, each once, and rebuilt after them.
  std::vector<Record*> rescaled;
  poses_.Reset();
  auto follow = [&](Entry& e, auto&& apply) {
    Pose pose = poses_.Get(*e.transform);
    if (!e.upright && !SameScale(pose.scale, e.lastScale)) {
      if (std::find(rescaled.begin(), rescaled.end(), e.record) == rescaled.end())
        rescaled.push_back(e.record);
      return;
    }
    // For a dynamic body the last pose is the one PullTransforms wrote, so a difference means code
    // has moved the transform.
    if (SamePose(pose.position, pose.rotation, e.lastPosition, e.lastRotation)) return;
    apply(e.ObjectPose(pose));
    e.lastPosition = pose.position;
    e.lastRotation = pose.rotation;
  };
  for (Entry* e : kinematic_) {
    follow(*e, [&](const btTransform& t) {
      // The interpolation transform is left at the old pose: Bullet derives a kinematic body's
      // velocity from the gap. A move of 0.1 in a 0.02 step pushes others at 5 units per second.
      // Sleeping bodies are skipped in that calculation, hence the activation.
      e->body->setWorldTransform(t);
      e->body->activate(true);
    });
  }
  for (Entry* e : dynamic_) {
    follow(*e, [&](const btTransform& t) {
      e->body->setWorldTransform(t);
      // Moving this transform too makes the jump a teleport rather than motion. The body's
      // velocities are left as they were.
      e->body->setInterpolationWorldTransform(t);
      e->body->activate(true);
    });
  }
  for (Entry* e : following_) {
    follow(*e, [&](const btTransform& t) {
      e->object->setWorldTransform(t);
      // DynamicsWorld::updateAabbs skips inactive objects, so their bounds must be refreshed here.
      if (!e->object->isActive()) world_->updateSingleAabb(e->object.get());
    });
  }
  if (rescaled.empty()) return;
  for (Record* r : rescaled)
    Rebuild(*r);
  Flush();
}

// Dynamic bodies write their pose back, parents before children.
void Impl::PullTransforms() {
  bool sorted = true;
  for (size_t i = 0; i < dynamic_.size(); ++i) {
    Entry& e = *dynamic_[i];
    e.depth = Depth(*e.transform);
    if (i > 0 && dynamic_[i - 1]->depth > e.depth) sorted = false;
  }
  // Order matters because local values are computed from the parent's new pose. If a parent moves
  // from x 0 to 1 and its child belongs at 3, the child's local x is 2; written before the parent
  // it would be 3, and the child would end up at 4.
  if (!sorted) {
    std::stable_sort(dynamic_.begin(), dynamic_.end(),
                     [](const Entry* a, const Entry* b) { return a->depth < b->depth; });
  }
  // Parents are written first, so a cached pose is never of a transform below
  // one written later; each written transform updates its own entry.
  poses_.Reset();
  for (Entry* e : dynamic_) {
    bool active = e->body->isActive();
    // A body that has just fallen asleep is written one last time, so its transform gets the
    // resting pose.
    if (!active && !e->wasActive) continue;
    e->wasActive = active;
    Vector3 position;
    Quaternion rotation;
    e->TransformPose(e->body->getWorldTransform(), position, rotation);
    Transform& t = *e->transform;
    Pose parent = t.parent() ? poses_.Get(*t.parent()) : Pose{};
    SetWorldPose(t, parent, position, rotation);
    // Only position and rotation were written, so the world scale is still the parent's times the
    // local one. Children later in the list read this pose.
    poses_.Put(t, {position, rotation, Vector3::Scale(parent.scale, t.localScale())});
    // Remembered so that the next PushTransforms does not mistake this write for a move by code.
    e->lastPosition = position;
    e->lastRotation = rotation;
  }
}

}  // namespace engine::physics_detail
