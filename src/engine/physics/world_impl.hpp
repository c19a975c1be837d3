#pragma once
// Private to the physics module: the Bullet world behind PhysicsWorld and the
// records that tie our components to Bullet objects.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collider.hpp"

namespace engine {
class CharacterController;
class GameObject;
class Joint;
class PhysicsWorld;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

enum class Kind : uint8_t { Static, Kinematic, Dynamic, Character, Trigger };

// Collision groups. A pair is considered when each one's group is in the other's
// mask: solids meet dynamic bodies and triggers, triggers meet everything.
namespace group {
inline constexpr int kStatic = 1 << 0;
inline constexpr int kKinematic = 1 << 1;
inline constexpr int kDynamic = 1 << 2;
inline constexpr int kCharacter = 1 << 3;
inline constexpr int kTrigger = 1 << 4;
inline constexpr int kAll = kStatic | kKinematic | kDynamic | kCharacter | kTrigger;
// What the character mover slides against.
inline constexpr int kMoverBlockers = kStatic | kKinematic | kCharacter;
}  // namespace group
int GroupOf(Kind kind);
int MaskOf(Kind kind);

// A transform's world pose, composed without matrices (exact unless a parent has
// a non-uniform scale and a rotated child, which the engine's lossyScale also
// ignores).
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
};
Pose WorldPose(const Transform& transform);
// Sets a world position and rotation through the local values.
void SetWorldPose(Transform& transform, Vector3 position, Quaternion rotation);
bool SamePose(Vector3 p0, Quaternion q0, Vector3 p1, Quaternion q1);

// World poses of transforms within one pass over the bodies, so bones of one
// rig (which come one after another) compose their shared ancestors once. Holds
// the last few poses; valid while the transforms it has seen stay put, or are
// updated through Put.
class PoseCache {
 public:
  void Reset() { count_ = next_ = 0; }
  Pose Get(const Transform& transform);
  void Put(const Transform& transform, const Pose& pose);

 private:
  static constexpr int kSize = 16;
  int Find(const Transform* t) const;
  std::array<const Transform*, kSize> keys_{};
  std::array<Pose, kSize> poses_{};
  int count_ = 0;
  int next_ = 0;
};
// The world pose of a child from its parent's and its own local values.
Pose Compose(const Pose& parent, const Transform& child);
// Sets a world position and rotation through the local values, given the
// parent's world pose.
void SetWorldPose(Transform& transform, const Pose& parent, Vector3 position, Quaternion rotation);
bool SameScale(Vector3 a, Vector3 b);
int Depth(const Transform& transform);

struct Record;

// One Bullet collision object.
struct Entry {
  Kind kind = Kind::Static;
  Record* record = nullptr;
  Transform* transform = nullptr;  // the record's object's
  // Compound child i belongs to colliders[i]; a plain shape to colliders[0].
  std::vector<Collider*> colliders;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the object's shape last
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCollisionObject> object;
  btRigidBody* body = nullptr;  // object as a rigid body
  Vector3 offset;               // object origin in the transform's unscaled local space
  bool upright = false;         // ignores the transform's rotation (character)
  // The transform's pose when last pushed or written.
  Vector3 lastPosition;
  Quaternion lastRotation;
  Vector3 lastScale{1, 1, 1};
  float contactReach = 0;  // ContactReach of the shape
  int depth = 0;
  bool wasActive = true;
  // The character (an object with a RagdollRoot) the object is part of, if any, and
  // whether it is one of the character's bones (a body below the root). Decided when
  // the entry is built.
  const GameObject* character = nullptr;
  bool bone = false;

  Collider* ColliderAt(int childIndex) const;
  // Bullet pose from a transform pose, and back.
  btTransform ObjectPose(const Pose& pose) const;
  void TransformPose(const btTransform& object, Vector3& position, Quaternion& rotation) const;
};

// The physics of one object: its registered components and their Bullet objects.
struct Record {
  GameObject* object = nullptr;
  Rigidbody* body = nullptr;
  std::vector<Collider*> colliders;
  std::vector<std::unique_ptr<Entry>> entries;
  Entry* bodyEntry = nullptr;
  bool shapeDirty = true;   // rebuild every entry
  bool flagsDirty = false;  // re-apply the body's settings
  bool queued = false;
  bool empty() const { return !body && colliders.empty(); }
};

struct JointSlot {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  btRigidBody* bodyA = nullptr;
  btRigidBody* bodyB = nullptr;  // null: the world
};

struct PairKey {
  uint64_t key = 0;
  Collider* a = nullptr;  // lower id
  Collider* b = nullptr;
  bool operator<(const PairKey& o) const { return key < o.key; }
  bool operator==(const PairKey& o) const { return key == o.key; }
};

struct TriggerEvent {
  bool enter = false;
  Ref<Collider> a;
  Ref<Collider> b;
};

// Pairs of one character's own parts that never meet: a trigger with anything of
// its character, and two bones of one ragdoll. Groups and masks still apply.
class CharacterFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};
bool SameCharacterApart(const Entry& a, const Entry& b);

// The dispatcher that tests trigger pairs for overlap alone: no contact points and no
// penetration depth. Pairs with a closed form in Bullet (sphere-sphere, box-box,
// capsule-capsule) keep Bullet's own test and manifold. Overlaps found during a
// dispatch are in `touching`, unsorted. A solid pair whose bounds lie further apart
// than its contacts reach skips the shape test, and its old contact points go.
class OverlapDispatcher : public btCollisionDispatcher {
 public:
  explicit OverlapDispatcher(btCollisionConfiguration* config);
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
  std::vector<PairKey> touching;

 private:
  bool BoundsApart(const btBroadphasePair& pair) const;
  void ClearContacts(btCollisionAlgorithm& algorithm);
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  void TestOverlap(const btCollisionObject& o0, const btCollisionObject& o1);
  btManifoldArray manifolds_;
};
// The largest distance at which Bullet keeps a contact of the shape (or of one of its
// children) with another.
float ContactReach(const btCollisionShape& shape, bool relative);

// The Bullet world, where an object that meets nothing keeps its bounds un-updated.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

class Impl {
 public:
  explicit Impl(PhysicsWorld& owner);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  btDiscreteDynamicsWorld& world() { return *world_; }
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);
  void Recreate();

  // Registration, from the components' OnEnable / OnDisable.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderDestroyed(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void MarkShapeDirty(Record& record);
  void MarkFlagsDirty(Record& record);
  void MarkJointsDirty() { jointsDirty_ = true; }
  // A character root was marked: everything built at or below it is built again, so
  // its pairs follow the character filter.
  void MarkCharacter(const Transform& root);

  // Brings Bullet up to date with every change since the last call.
  void Flush();
  void Step(float dt);

  Entry* EntryOf(const Rigidbody& body);
  Entry* EntryOf(const Collider& collider);
  JointSlot* SlotOf(const Joint& joint);
  void JointChanged(Joint& joint);

  int objectCount() const { return world_->getNumCollisionObjects(); }
  int constraintCount() const { return world_->getNumConstraints(); }
  const std::vector<std::unique_ptr<Record>>& records() const { return records_; }
  const std::vector<std::unique_ptr<JointSlot>>& joints() const { return joints_; }

 private:
  Record& RecordFor(GameObject& object);
  void DropIfEmpty(Record& record);
  void Queue(Record& record);

  // Entries (entries.cpp).
  void Rebuild(Record& record);
  void DestroyEntries(Record& record);
  Entry& BuildBody(Record& record, const std::vector<Collider*>& solids, const Pose& pose);
  Entry& BuildSingle(Record& record, Collider& collider, Kind kind, const Pose& pose);
  static void FindCharacter(Entry& entry);
  void AddToWorld(Entry& entry);
  void RemoveFromWorld(Entry& entry);
  void ApplyBodySettings(Entry& entry);
  void RefreshLists();

  // Joints (joints.cpp).
  void FlushJoints();
  void BreakJointsOf(btRigidBody* body);
  void Disconnect(JointSlot& slot);
  void Connect(JointSlot& slot);

  // Transforms (sync.cpp).
  void PushTransforms();
  void PullTransforms();

  // Triggers (triggers.cpp).
  void CollectPairs(std::vector<PairKey>& out);
  void UpdateTriggers();
  void DropPairsOf(Collider& collider);
  void Deliver(const TriggerEvent& event);

  PhysicsWorld& owner_;
  Vector3 gravity_{0, -9.81f, 0};
  CharacterFilter filter_;  // outlives the broadphase that holds it
  // Bullet parts, in construction order.
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<OverlapDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;

  std::vector<std::unique_ptr<Record>> records_;
  std::unordered_map<GameObject*, Record*> byObject_;
  std::vector<Record*> dirty_;
  std::vector<std::unique_ptr<JointSlot>> joints_;
  bool jointsDirty_ = false;
  bool listsDirty_ = true;
  std::vector<Entry*> kinematic_;
  std::vector<Entry*> dynamic_;
  std::vector<Entry*> following_;  // static, trigger and character objects
  uint32_t nextColliderId_ = 1;

  PoseCache poses_;

  std::vector<PairKey> overlaps_;  // sorted
  std::vector<PairKey> scratch_;
  std::vector<TriggerEvent> pending_;  // leaves from removals, for the next dispatch
  std::vector<TriggerEvent> batch_;
  bool dispatching_ = false;
};

}  // namespace engine::physics_detail
