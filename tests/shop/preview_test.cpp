// The character in the arena while the shop is open: whichever of the shop's dances it
// was given, its arms do not stand still once the crossfade is over; a preview skin dances too.
#include <algorithm>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/human_bones.hpp"
#include "shop_fixture.hpp"

namespace shop_test {
namespace {

using engine::HumanBodyBones;
using game::ManagerData;

class Preview : public ShopFixture {
 protected:
  engine::Animator* PlayerAnimator() {
    auto* controller = game::GamePlayController::instance;
    if (!controller || !controller->Player) return nullptr;
    return controller->Player->GetComponent<engine::Animator>();
  }
  // The largest turn of a bone away from where it was, over `seconds` of frames.
  float LargestTurn(engine::Transform& bone, double seconds) {
    engine::Quaternion start = bone.localRotation();
    float largest = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Run(kFrame);
      largest = std::max(largest, engine::Quaternion::Angle(start, bone.localRotation()));
    }
    return largest;
  }
};

TEST_F(Preview, EachShopDanceMovesTheArmsOfThePreviewedSkin) {
  Start();
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 3, Status::NewItem, 3);
  OpenShop();
  Tap("CellRare3");
  ASSERT_EQ(Wearing(), "Rare_3");
  engine::Animator* animator = PlayerAnimator();
  ASSERT_TRUE(animator && animator->isHuman()) << "the preview has no bound animator";
  engine::Transform* left = animator->GetBoneTransform(HumanBodyBones::LeftUpperArm);
  engine::Transform* right = animator->GetBoneTransform(HumanBodyBones::RightUpperArm);
  ASSERT_TRUE(left && right);
  // The shop draws its dance from 1, 2 and 3.
  for (int dance : {1, 2, 3}) {
    SCOPED_TRACE("dance " + std::to_string(dance));
    animator->SetFloat("DanceValue", static_cast<float>(dance));
    Run(0.5);  // past any crossfade
    EXPECT_STREQ(animator->GetCurrentAnimatorStateInfo().name, "Dance");
    // Both arms held still, straight out, read as the rest pose: one at least must swing.
    float leftTurn = LargestTurn(*left, 1.5);
    float rightTurn = LargestTurn(*right, 1.5);
    EXPECT_GT(std::max(leftTurn, rightTurn), 20.0f);
  }
}

}  // namespace
}  // namespace shop_test
