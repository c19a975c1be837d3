/*
 * Builds a ragdoll on a humanoid rig by measuring distances between its bones and adding bodies,
 * colliders and joints sized from them. Builder works outwards from the hips to the torso, head
 * and limbs, since a joint can connect only to a parent body that already exists. Sizes are worked
 * out in world units along the root's axes and converted to each bone's local space at the end. A
 * positive radius or length in the settings takes precedence over the measured one.
 */
#include "engine/physics/ragdoll.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine {
namespace {

using B = HumanBodyBones;

// Share of the total mass per bone, before normalising over the bones present.
constexpr std::array<float, kHumanBoneCount> kMassShare = {
    0.20f, 0.25f, 0.25f, 0.10f, 0.05f, 0.04f, 0.05f, 0.04f, 0.10f, 0.06f, 0.10f, 0.06f};

// The world-space box (centre, extents along right, up, forward) as a collider in
// the bone's local space.
void PlaceBox(BoxCollider& box, Transform& bone, Vector3 center, Vector3 extents,
              const Transform& root) {
  // Extents are full lengths, not halves. Summing the absolute parts of the three axes gives the
  // local box that encloses the wanted one: for a bone rolled 90 degrees about forward, 0.4 by 0.2
  // becomes 0.2 by 0.4, and at 45 degrees both sides grow to about 0.42.
  Vector3 axes[3] = {root.right(), root.up(), root.forward()};
  float along[3] = {extents.x, extents.y, extents.z};
  Vector3 size;
  for (int i = 0; i < 3; ++i) {
    Vector3 local = bone.InverseTransformDirection(axes[i]);
    size += Vector3(std::abs(local.x), std::abs(local.y), std::abs(local.z)) * along[i];
  }
  Vector3 s = bone.lossyScale();
  // The sign is dropped because a mirrored bone must not give a negative size, and a scale near
  // zero counts as 1.
  auto safe = [](float v) { return std::abs(v) < 1e-6f ? 1.0f : std::abs(v); };
  box.SetSize({size.x / safe(s.x), size.y / safe(s.y), size.z / safe(s.z)});
  box.SetCenter(bone.InverseTransformPoint(center));
}

// Returns 0, 1 or 2 for x, y or z, as the capsule's direction expects. The sign does not matter,
// so (0.1, -0.9, 0.2) gives 1, and on a tie the earlier axis wins.
int DominantAxis(Vector3 v) {
  Vector3 a{std::abs(v.x), std::abs(v.y), std::abs(v.z)};
  return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

// The single divisor for radii and capsule heights, which cannot follow a separate scale per axis:
// scale (1, -2, 0.5) gives 2. It is never zero.
float MaxScale(const Transform& t) {
  Vector3 s = t.lossyScale();
  float m = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  return m > 1e-6f ? m : 1.0f;
}

// Holds the state of one build. Each instance is meant for a single Build() call, which moves the
// result out, and the settings are kept by reference, so they must outlive it.
class Builder {
 public:
  Builder(Transform& root, const RagdollSettings& settings)
      : root_(root), settings_(settings), bones_(FindHumanBones(root)) {}

  Ragdoll Build() {
    // Checked before anything is added, so a rig without Hips is left untouched and the result
    // reports valid() as false.
    if (!bones_[B::Hips]) {
      Log("BuildRagdoll under '", root_.gameObject().name(), "': no bone named Hips; no ragdoll");
      return {};
    }
    LogMissing();
    // Must come before the first body, because a body's character is decided when the body is
    // built.
    MarkRoot();
    // Spine is preferred, then Chest. With neither, torso_ is Hips: no separate torso is made and
    // the head and arms attach to the hips. NormaliseMass() reads torso_, so it has to be settled
    // first.
    torso_ = bones_[B::Spine] ? B::Spine : B::Chest;
    if (!bones_[torso_]) torso_ = B::Hips;
    NormaliseMass();
    Hips();
    if (torso_ != B::Hips) Torso();
    Head();
    for (auto [upper, lower] : {std::pair{B::LeftUpperArm, B::LeftLowerArm},
                                std::pair{B::RightUpperArm, B::RightLowerArm}}) {
      Limb(upper, lower, torso_, false);
    }
    for (auto [upper, lower] : {std::pair{B::LeftUpperLeg, B::LeftLowerLeg},
                                std::pair{B::RightUpperLeg, B::RightLowerLeg}}) {
      Limb(upper, lower, B::Hips, true);
    }
    // Applies the queued additions now, so the physics objects are in place when the caller gets
    // the result. Without a world the components are still added.
    if (PhysicsWorld* world = PhysicsWorld::Of(root_.gameObject().engine())) world->impl().Flush();
    return std::move(out_);
  }

 private:
  void MarkRoot() {
    GameObject& root = root_.gameObject();
    // A root that is already marked is not registered a second time.
    if (root.GetComponent<RagdollRoot>()) return;
    root.AddComponent<RagdollRoot>();
    if (PhysicsWorld* world = PhysicsWorld::Of(root.engine())) world->impl().MarkCharacter(root_);
  }

  Transform* Bone(B b) const { return bones_[b]; }
  // Does not test for a missing bone; callers check Bone(b) first.
  Vector3 At(B b) const { return bones_[b]->position(); }
  const RagdollSettings::BoneSize& Size(B b) const {
    return settings_.sizes[static_cast<size_t>(b)];
  }

  void LogMissing() const {
    std::string missing;
    for (int i = 0; i < kHumanBoneCount; ++i) {
      if (!bones_.bones[i])
        missing += std::string(missing.empty() ? "" : ", ") +
                   std::string(HumanBoneName(static_cast<HumanBodyBones>(i)));
    }
    if (!missing.empty()) {
      Log("BuildRagdoll under '", root_.gameObject().name(), "': no bones named ", missing,
          "; those parts are left out");
    }
  }

  // Spreads totalMass over the bones that get a body, so missing limbs do not make the figure
  // lighter. If the shares present add up to 1.05 and totalMass is 20, the factor is about 19.05
  // and a share of 0.10 weighs about 1.9.
  void NormaliseMass() {
    float sum = 0;
    for (int i = 0; i < kHumanBoneCount; ++i) {
      if (Gets(static_cast<B>(i))) sum += kMassShare[i];
    }
    massScale_ = sum > 0 ? settings_.totalMass / sum : 1;
  }

  // Bones that carry a body: all but the one of Spine / Chest that rides along.
  bool Gets(B b) const {
    if (!bones_[b]) return false;
    if (b == B::Spine || b == B::Chest) return b == torso_;
    return true;
  }

  Rigidbody& AddBody(B b) {
    GameObject& object = bones_[b]->gameObject();
    Rigidbody& rb = object.AddComponent<Rigidbody>();
    float share = kMassShare[static_cast<size_t>(b)];
    if (b == torso_) share = kMassShare[static_cast<size_t>(B::Spine)];
    // The floor keeps the mass positive even when totalMass is 0, since SetMass refuses anything
    // else.
    rb.SetMass(std::max(share * massScale_, 0.01f));
    rb.SetDrag(settings_.drag);
    rb.SetAngularDrag(settings_.angularDrag);
    rb.SetIsKinematic(settings_.startAnimated);
    out_.bodies.push_back(&rb);
    // Later joints look up their parent body here, so this has to happen before any child is
    // attached.
    bodyOf_[static_cast<size_t>(b)] = &rb;
    return rb;
  }

  Rigidbody* BodyOf(B b) const { return bodyOf_[static_cast<size_t>(b)]; }

  float HipWidth() const {
    if (Bone(B::LeftUpperLeg) && Bone(B::RightUpperLeg))
      return Vector3::Distance(At(B::LeftUpperLeg), At(B::RightUpperLeg));
    return 0.25f;
  }

  // An estimate for sizing the hips and torso boxes, read from the left leg for both sides. At the
  // default hip width of 0.25 it gives 0.0875.
  float LegRadius() const {
    float r = Size(B::LeftUpperLeg).radius;
    return r > 0 ? r : HipWidth() * 0.35f;
  }

  // The box reaches from a little below the leg joints up to the torso bone, measured along the
  // root's up axis. With the torso 0.1 above, the legs 0.05 below and 0.2 apart, the leg radius is
  // 0.07, so it spans -0.085 to 0.1 and is 0.34 wide. The hips are the root body and get no joint.
  void Hips() {
    Rigidbody& rb = AddBody(B::Hips);
    out_.hips = &rb;
    Transform& hips = *Bone(B::Hips);
    Vector3 up = root_.up();
    float top = torso_ != B::Hips ? Vector3::Dot(At(torso_) - At(B::Hips), up) : 0.15f;
    float bottom = 0;
    if (Bone(B::LeftUpperLeg))
      bottom = std::min(0.0f, Vector3::Dot(At(B::LeftUpperLeg) - At(B::Hips), up));
    bottom -= LegRadius() * 0.5f;
    // Keeps the box at least 0.05 high when the torso bone sits level with or below the hips.
    top = std::max(top, bottom + 0.05f);
    float width =
        Size(B::Hips).radius > 0 ? 2 * Size(B::Hips).radius : HipWidth() + 2 * LegRadius();
    Vector3 center = At(B::Hips) + up * ((top + bottom) * 0.5f);
    auto& box = hips.gameObject().AddComponent<BoxCollider>();
    PlaceBox(box, hips, center, {width, top - bottom, width * 0.6f}, root_);
    out_.colliders.push_back(&box);
  }

  // The box goes from the torso bone up to the head bone, or 0.4 up without one. Its width is
  // taken from the hips first, then from the shoulders if both arms exist, and a radius in the
  // settings overrides both.
  void Torso() {
    AddBody(torso_);
    Transform& bone = *Bone(torso_);
    Vector3 up = root_.up();
    float height = Bone(B::Head) ? Vector3::Dot(At(B::Head) - At(torso_), up) : 0.4f;
    height = std::max(height, 0.05f);
    float width = HipWidth() + 2 * LegRadius();
    if (Bone(B::LeftUpperArm) && Bone(B::RightUpperArm)) {
      float armRadius = Size(B::LeftUpperArm).radius;
      float span = Vector3::Distance(At(B::LeftUpperArm), At(B::RightUpperArm));
      // Leaves room for the arm capsules: shoulders 0.4 apart give 0.4 - 2 * 0.048 = 0.304.
      width = span - 2 * (armRadius > 0 ? armRadius : span * 0.12f);
    }
    if (Size(torso_).radius > 0) width = 2 * Size(torso_).radius;
    auto& box = bone.gameObject().AddComponent<BoxCollider>();
    PlaceBox(box, bone, At(torso_) + up * (height * 0.5f), {width, height, width * 0.55f}, root_);
    out_.colliders.push_back(&box);
    auto& joint = bone.gameObject().AddComponent<ConeTwistJoint>();
    Attach(joint, bone, up, B::Hips);
    joint.SetLimits(30, 20, 15);
  }

  void Head() {
    if (!Bone(B::Head)) return;
    AddBody(B::Head);
    Transform& bone = *Bone(B::Head);
    Vector3 up = root_.up();
    float radius = Size(B::Head).radius;
    if (radius <= 0) {
      // Without a torso bone the distance would run down to the hips, so a fixed 0.4 is used,
      // which gives a radius of 0.12.
      float neck = torso_ != B::Hips ? Vector3::Distance(At(B::Head), At(torso_)) : 0.4f;
      radius = std::max(0.05f, neck * 0.3f);
    }
    auto& sphere = bone.gameObject().AddComponent<SphereCollider>();
    sphere.SetRadius(radius / MaxScale(bone));
    // The centre lies one radius above the bone, so the sphere rests on the neck joint instead of
    // surrounding it.
    sphere.SetCenter(bone.InverseTransformPoint(At(B::Head) + up * radius));
    out_.colliders.push_back(&sphere);
    auto& joint = bone.gameObject().AddComponent<ConeTwistJoint>();
    Attach(joint, bone, up, torso_);
    joint.SetLimits(40, 30, 40);
  }

  void Limb(B upper, B lower, B parent, bool leg) {
    // Without the upper bone the lower one is left out as well, as it would have no body to hang
    // from.
    if (!Bone(upper)) return;
    Vector3 dir = -root_.up();
    float upperLength = Size(upper).length;
    if (Bone(lower)) {
      Vector3 d = At(lower) - At(upper);
      // Two bones at almost the same spot give no usable direction, and the limb then keeps
      // pointing down.
      if (d.sqrMagnitude() > 1e-8f) dir = d.normalized();
      if (upperLength <= 0) upperLength = d.magnitude();
    }
    if (upperLength <= 0) upperLength = leg ? 0.4f : 0.3f;
    Segment(upper, parent, dir, upperLength, leg, false);
    if (!Bone(lower)) return;
    float lowerLength = Size(lower).length;
    if (lowerLength <= 0) {
      float aboveGround = Vector3::Dot(At(lower) - root_.position(), root_.up());
      // No bone marks the end of the limb. A shin is taken to reach down to the root's origin, so
      // a knee 0.45 above it gives 0.45. Forearms, and knees 0.05 or less above it, use 1.2 times
      // the upper length: 0.28 gives 0.336.
      lowerLength = leg && aboveGround > 0.05f ? aboveGround : upperLength * 1.2f;
    }
    // The lower part reuses the direction of the upper one, since there is no further bone to
    // measure towards.
    Segment(lower, upper, dir, lowerLength, leg, true);
  }

  void Segment(B b, B parent, Vector3 dir, float length, bool leg, bool hinge) {
    AddBody(b);
    Transform& bone = *Bone(b);
    float radius = Size(b).radius;
    if (radius <= 0) radius = length * (leg ? 0.35f : 0.3f);
    // Keeps a thick setting from exceeding the limb: length 0.4 with radius 0.3 is cut to 0.2.
    radius = std::min(radius, length * 0.5f);
    float scale = MaxScale(bone);
    Vector3 localDir = bone.InverseTransformDirection(dir);
    auto& capsule = bone.gameObject().AddComponent<CapsuleCollider>();
    // A capsule can only lie along a local axis, so the one nearest to the limb's direction is
    // taken. The centre still follows the true direction.
    capsule.SetDirection(DominantAxis(localDir));
    capsule.SetRadius(radius / scale);
    capsule.SetHeight(length / scale);
    capsule.SetCenter(bone.InverseTransformPoint(At(b) + dir * (length * 0.5f)));
    out_.colliders.push_back(&capsule);
    // Hinges are for the lower parts, which bend about the root's right axis only. Upper parts get
    // a cone so they can swing and twist.
    if (hinge) {
      auto& joint = bone.gameObject().AddComponent<HingeJoint>();
      Attach(joint, bone, root_.right(), parent);
      // Knees fold backwards, elbows forwards.
      if (leg) {
        joint.SetLimits(0, 130);
      } else {
        joint.SetLimits(-130, 0);
      }
    } else {
      auto& joint = bone.gameObject().AddComponent<ConeTwistJoint>();
      Attach(joint, bone, dir, parent);
      joint.SetSwingAxis(bone.InverseTransformDirection(root_.right()));
      if (leg) {
        joint.SetLimits(60, 25, 15);
      } else {
        joint.SetLimits(70, 60, 40);
      }
    }
  }

  // Joint at the bone's origin with the given world axis, to the parent's body.
  void Attach(engine::Joint& joint, Transform& bone, Vector3 worldAxis, B parent) {
    // Joint axes are stored in the bone's local space, so the world axis is converted while the
    // rig is in the pose it is built in.
    joint.SetAxis(bone.InverseTransformDirection(worldAxis));
    // Only the cone type has a second axis to set; a hinge skips this.
    if (auto* cone = dynamic_cast<ConeTwistJoint*>(&joint))
      cone->SetSwingAxis(bone.InverseTransformDirection(root_.right()));
    joint.SetConnectedBody(BodyOf(parent));
    out_.joints.push_back(&joint);
  }

  Transform& root_;
  const RagdollSettings& settings_;
  HumanBones bones_;
  B torso_ = B::Spine;
  float massScale_ = 1;
  // Indexed by bone, and null for those without a body.
  std::array<Rigidbody*, kHumanBoneCount> bodyOf_{};
  Ragdoll out_;
};

}  // namespace

Ragdoll BuildRagdoll(Transform& root, const RagdollSettings& settings) {
  return Builder(root, settings).Build();
}

// Works on the raw pointers kept in the Ragdoll, so the bodies must still exist. Bodies already in
// the requested state are left alone, and those that switch lose their stored velocity.
void SetRagdollAnimated(const Ragdoll& ragdoll, bool animated) {
  for (Rigidbody* rb : ragdoll.bodies)
    rb->SetIsKinematic(animated);
}

}  // namespace engine
