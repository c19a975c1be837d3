// Trigger enter and leave: pairs found overlapping during the step (by the
// dispatcher's own test, or from Bullet's contact manifolds for the pairs it has a
// closed form for), compared with the pairs of the step before, delivered once
// collected.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics_detail {
namespace {

PairKey MakePair(Collider* x, Collider* y, uint32_t idX, uint32_t idY) {
  if (idX > idY) {
    std::swap(x, y);
    std::swap(idX, idY);
  }
  return {(uint64_t{idX} << 32) | idY, x, y};
}

void Notify(GameObject& object, Collider& other, bool enter) {
  if (object.isDestroyed() || !object.activeInHierarchy()) return;
  // Index loop: a handler may add components.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (c.isDestroyed()) continue;
    if (enter) {
      c.OnTriggerEnter(other);
    } else {
      c.OnTriggerExit(other);
    }
    if (object.isDestroyed() || !object.activeInHierarchy()) return;
  }
}

Entry* EntryOf(const btCollisionObject& object) {
  return static_cast<Entry*>(object.getUserPointer());
}

bool IsTrigger(const Entry* e) {
  return e && e->kind == Kind::Trigger;
}

// Shape pairs Bullet tests in closed form, without penetration depth by GJK and EPA.
bool HasClosedForm(const btCollisionShape& a, const btCollisionShape& b) {
  int ta = a.getShapeType(), tb = b.getShapeType();
  return ta == tb && (ta == SPHERE_SHAPE_PROXYTYPE || ta == BOX_SHAPE_PROXYTYPE ||
                      ta == CAPSULE_SHAPE_PROXYTYPE);
}

// Calls f(shape, world pose, child index) for each convex part of an object.
template <class F>
void ForEachConvex(const btCollisionObject& object, F&& f) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      if (!child->isConvex()) continue;
      f(static_cast<const btConvexShape&>(*child),
        object.getWorldTransform() * compound->getChildTransform(i), i);
    }
  } else if (shape->isConvex()) {
    f(static_cast<const btConvexShape&>(*shape), object.getWorldTransform(), 0);
  }
}

enum class Answer { No, Yes, Unsure };

// A capsule against a box, by the same measure as Overlap, where it is plain: the
// capsule's segment against the box without its margin. Yes when an end or the middle
// of the segment is near enough, no when a face plane of the box keeps the whole
// segment far enough; the rest is left to GJK.
Answer CapsuleMeetsBox(const btBoxShape& box, const btTransform& tb, const btCapsuleShape& capsule,
                       const btTransform& tc) {
  btTransform local = tb.inverseTimes(tc);
  btVector3 center = local.getOrigin();
  btVector3 half = local.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  const btVector3& extents = box.getHalfExtentsWithoutMargin();
  btScalar reach = capsule.getMargin() + box.getMargin();
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(center[axis]) - std::abs(half[axis]) - extents[axis] >= reach) return Answer::No;
  }
  for (btVector3 p : {center - half, center, center + half}) {
    btVector3 out;
    for (int axis = 0; axis < 3; ++axis)
      out[axis] = std::max(std::abs(p[axis]) - extents[axis], btScalar(0));
    if (out.length2() < reach * reach) return Answer::Yes;
  }
  return Answer::Unsure;
}

Answer QuickOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                    const btTransform& tb) {
  int typeA = a.getShapeType(), typeB = b.getShapeType();
  if (typeA == BOX_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE)
    return CapsuleMeetsBox(static_cast<const btBoxShape&>(a), ta,
                           static_cast<const btCapsuleShape&>(b), tb);
  if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
    return CapsuleMeetsBox(static_cast<const btBoxShape&>(b), tb,
                           static_cast<const btCapsuleShape&>(a), ta);
  return Answer::Unsure;
}

// Whether two convex shapes overlap, margins included (as Bullet's contact test
// counts them): GJK on the shapes without margins, then the gap against the margins.
bool Overlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
             const btTransform& tb) {
  if (Answer quick = QuickOverlap(a, ta, b, tb); quick != Answer::Unsure)
    return quick == Answer::Yes;
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.length2() < SIMD_EPSILON) guess = btVector3(1, 0, 0);
  btGjkEpaSolver2::sResults result;
  if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result))
    return result.distance < a.getMargin() + b.getMargin();
  if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  // GJK gave up (degenerate shapes): the full test decides.
  return btGjkEpaSolver2::Penetration(&a, ta, &b, tb, guess, result);
}

// Whether the bounds of `inner` (which hold all of its shape) lie inside the box of
// `box`: then every part of it overlaps the box.
bool InsideBox(const btCollisionObject& box, const btCollisionObject& inner) {
  if (box.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btBroadphaseProxy* proxy = inner.getBroadphaseHandle();
  if (!proxy) return false;
  btVector3 half =
      static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
  btTransform toBox = box.getWorldTransform().inverse();
  const btVector3& lo = proxy->m_aabbMin;
  const btVector3& hi = proxy->m_aabbMax;
  for (int corner = 0; corner < 8; ++corner) {
    btVector3 p(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(),
                corner & 4 ? hi.z() : lo.z());
    btVector3 local = toBox * p;
    if (std::abs(local.x()) > half.x() || std::abs(local.y()) > half.y() ||
        std::abs(local.z()) > half.z())
      return false;
  }
  return true;
}

}  // namespace

bool SameCharacterApart(const Entry& a, const Entry& b) {
  if (!a.character || a.character != b.character) return false;
  return IsTrigger(&a) || IsTrigger(&b) || (a.bone && b.bone);
}

bool CharacterFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const Entry* ea = EntryOf(*static_cast<const btCollisionObject*>(a->m_clientObject));
  const Entry* eb = EntryOf(*static_cast<const btCollisionObject*>(b->m_clientObject));
  return !(ea && eb && SameCharacterApart(*ea, *eb));
}

OverlapDispatcher::OverlapDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
  setNearCallback(&OverlapDispatcher::NearCallback);
}

void OverlapDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                  const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  touching.clear();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

void OverlapDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  bool trigger = IsTrigger(EntryOf(*o0)) || IsTrigger(EntryOf(*o1));
  if (!trigger && pair.m_algorithm && dispatcher.needsCollision(o0, o1) &&
      static_cast<OverlapDispatcher&>(dispatcher).BoundsApart(pair)) {
    static_cast<OverlapDispatcher&>(dispatcher).ClearContacts(*pair.m_algorithm);
    return;
  }
  if (!trigger || !EntryOf(*o0) || !EntryOf(*o1) ||
      HasClosedForm(*o0->getCollisionShape(), *o1->getCollisionShape())) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (dispatcher.needsCollision(o0, o1))
    static_cast<OverlapDispatcher&>(dispatcher).TestOverlap(*o0, *o1);
}

float ContactReach(const btCollisionShape& shape, bool relative) {
  if (!relative) return gContactBreakingThreshold;
  float reach = shape.getContactBreakingThreshold(gContactBreakingThreshold);
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      reach = std::max(
          reach, compound.getChildShape(i)->getContactBreakingThreshold(gContactBreakingThreshold));
  }
  return reach;
}

// Whether the pair's bounds are further apart than any contact of theirs reaches, so
// the shapes cannot touch nor keep a contact.
bool OverlapDispatcher::BoundsApart(const btBroadphasePair& pair) const {
  const btBroadphaseProxy& p0 = *pair.m_pProxy0;
  const btBroadphaseProxy& p1 = *pair.m_pProxy1;
  const Entry* e0 = EntryOf(*static_cast<const btCollisionObject*>(p0.m_clientObject));
  const Entry* e1 = EntryOf(*static_cast<const btCollisionObject*>(p1.m_clientObject));
  if (!e0 || !e1) return false;
  float reach = std::min(e0->contactReach, e1->contactReach);
  for (int axis = 0; axis < 3; ++axis) {
    if (p0.m_aabbMin[axis] > p1.m_aabbMax[axis] + reach ||
        p1.m_aabbMin[axis] > p0.m_aabbMax[axis] + reach)
      return true;
  }
  return false;
}

void OverlapDispatcher::ClearContacts(btCollisionAlgorithm& algorithm) {
  manifolds_.resize(0);
  algorithm.getAllContactManifolds(manifolds_);
  for (int i = 0; i < manifolds_.size(); ++i) {
    if (manifolds_[i]->getNumContacts() > 0) manifolds_[i]->clearManifold();
  }
}

void OverlapDispatcher::TestOverlap(const btCollisionObject& o0, const btCollisionObject& o1) {
  const Entry& e0 = *EntryOf(o0);
  const Entry& e1 = *EntryOf(o1);
  // Most bodies in a wide volume lie wholly inside it: no shape test needed.
  bool inside = InsideBox(o0, o1) || InsideBox(o1, o0);
  ForEachConvex(o0, [&](const btConvexShape& s0, const btTransform& t0, int i0) {
    ForEachConvex(o1, [&](const btConvexShape& s1, const btTransform& t1, int i1) {
      if (!inside && !Overlap(s0, t0, s1, t1)) return;
      Collider* c0 = e0.ColliderAt(i0);
      Collider* c1 = e1.ColliderAt(i1);
      if (c0 && c1 && c0 != c1 && c0->record_ && c1->record_)
        touching.push_back(MakePair(c0, c1, c0->id_, c1->id_));
    });
  });
}

void Impl::CollectPairs(std::vector<PairKey>& out) {
  out = dispatcher_->touching;
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) &
          btCollisionObject::CF_NO_CONTACT_RESPONSE))
      continue;
    auto* e0 = static_cast<Entry*>(o0->getUserPointer());
    auto* e1 = static_cast<Entry*>(o1->getUserPointer());
    if (!e0 || !e1) continue;
    bool compound = e0->colliders.size() > 1 || e1->colliders.size() > 1;
    // Overlapping bounds alone mean nothing: a pair counts once a point penetrates.
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() >= 0) continue;
      Collider* c0 = e0->ColliderAt(p.m_index0);
      Collider* c1 = e1->ColliderAt(p.m_index1);
      if (c0 && c1 && c0 != c1 && c0->record_ && c1->record_)
        out.push_back(MakePair(c0, c1, c0->id_, c1->id_));
      if (!compound) break;
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Impl::UpdateTriggers() {
  scratch_.clear();
  CollectPairs(scratch_);
  // Leaves first (from removals, then from separation), enters after, so an
  // object moving from one volume into the next ends up inside.
  batch_ = std::move(pending_);
  pending_.clear();
  std::vector<TriggerEvent> enters;
  size_t i = 0, j = 0;
  while (i < overlaps_.size() || j < scratch_.size()) {
    if (j == scratch_.size() || (i < overlaps_.size() && overlaps_[i].key < scratch_[j].key)) {
      const PairKey& p = overlaps_[i++];
      batch_.push_back({false, p.a->ref<Collider>(), p.b->ref<Collider>()});
    } else if (i == overlaps_.size() || scratch_[j].key < overlaps_[i].key) {
      const PairKey& p = scratch_[j++];
      enters.push_back({true, p.a->ref<Collider>(), p.b->ref<Collider>()});
    } else {
      ++i, ++j;
    }
  }
  batch_.insert(batch_.end(), enters.begin(), enters.end());
  overlaps_.swap(scratch_);
  if (batch_.empty()) return;
  dispatching_ = true;
  // Index loop: handlers that switch colliders off append their leaves here.
  for (size_t k = 0; k < batch_.size(); ++k) {
    TriggerEvent event = batch_[k];
    Deliver(event);
  }
  batch_.clear();
  dispatching_ = false;
}

// A collider left the world: its pairs end. A destroyed collider reports now,
// while it still exists; a disabled one with the next step's events (or within
// the events being delivered).
void Impl::DropPairsOf(Collider& collider) {
  std::vector<TriggerEvent> leaves;
  std::erase_if(overlaps_, [&](const PairKey& p) {
    if (p.a != &collider && p.b != &collider) return false;
    leaves.push_back({false, p.a->ref<Collider>(), p.b->ref<Collider>()});
    return true;
  });
  if (collider.isDestroyed()) {
    ColliderDestroyed(collider);
    for (const TriggerEvent& e : leaves)
      Deliver(e);
  } else {
    auto& queue = dispatching_ ? batch_ : pending_;
    queue.insert(queue.end(), leaves.begin(), leaves.end());
  }
}

void Impl::ColliderDestroyed(Collider& collider) {
  std::vector<TriggerEvent> due;
  std::erase_if(pending_, [&](const TriggerEvent& e) {
    if (e.a.Get() != &collider && e.b.Get() != &collider) return false;
    due.push_back(e);
    return true;
  });
  for (const TriggerEvent& e : due)
    Deliver(e);
}

void Impl::Deliver(const TriggerEvent& event) {
  Collider* a = event.a.Get();
  Collider* b = event.b.Get();
  if (!a || !b) return;
  Notify(a->gameObject(), *b, event.enter);
  Notify(b->gameObject(), *a, event.enter);
}

}  // namespace engine::physics_detail
