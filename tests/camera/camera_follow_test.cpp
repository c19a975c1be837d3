// The game camera on the app's systems and fixed steps: follow, fly-in, floor
// offsets, death and win views, the shop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/match/game_play_controller.hpp"
#include "support/engine_with_systems.hpp"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using game::CameraFollow;

// Runs a CameraFollow in an engine advanced by 0.02 s frames and checks where it stands, where it
// looks and which mode flags are set. Build assembles the controller, the camera with its markers
// and a tagged player; the tests then set public fields or call a mode method and count frames up
// to the one in which a timed move ends. The flags isCameraStart, isCameraPlayerDie and
// isCameraWon carry the mode, so they are checked beside the position. A test that builds several
// scenes destroys the old controller, camera and player and runs a frame first, because the camera
// finds its player by tag.
constexpr double kStep = 0.02;  // one frame, one fixed step

// The tolerance applies to x, y and z separately, so the distance between the two points may be up
// to about 1.7 times as large.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The angle ignores the lengths of both vectors, so a test of a turn has to compare the magnitudes
// as well.
float Angle(Vector3 a, Vector3 b) {
  return Vector3::Angle(a, b);
}

class CameraFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
  }
  // Clears the global pointer before the fixture's members are destroyed, so it does not outlive
  // the store that prefs owns.
  void TearDown() override { engine::PlayerPrefs::SetInstance(nullptr); }

  Transform& Marker(const char* name, Vector3 at, Quaternion rotation = {}) {
    Transform& t = engine.CreateObject(name).transform();
    t.SetPositionAndRotation(at, rotation);
    return t;
  }

  // The camera, its markers and a player tagged "Player"; the camera's first frame has
  // not run yet.
  void Build(bool is3X3, Vector3 cameraAt = kStart) {
    engine::Engine::BuildScope scope(engine);
    controller =
        &engine.CreateObject("GamePlayController").AddComponent<game::GamePlayController>();
    // The floor type is set before the camera exists; the camera's start view and the player's
    // spot below both depend on it.
    controller->isTypeMap3X3 = is3X3;
    auto& cam = engine.CreateObject("Camera");
    // By default this equals the CamPosStart marker. A test that must tell the scene place from
    // the marker passes another cameraAt.
    cam.transform().SetPosition(cameraAt);
    camera = &cam.AddComponent<CameraFollow>();
    camera->PlayerPos1 = &Marker("PlayerPos1", kSpot3);
    camera->PlayerPos2 = &Marker("PlayerPos2", kSpot4);
    camera->CamPosStart = &Marker("CamPosStart", kStart);
    camera->CamSecondPos = &Marker("CamSecondPos", kPlay, kPlayRotation);
    camera->CameraShop = &Marker("CameraShop", kShop);
    player = &engine.CreateObject("Player").transform();
    player->gameObject().SetTag("Player");
    // The player stands on the marker of its floor: PlayerPos1 for 3x3, PlayerPos2 for 4x4. Camera
    // offsets expected by the floor test are measured from these spots.
    player->SetPosition(is3X3 ? kSpot3 : kSpot4);
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kStep);
  }
  Transform& cam() { return camera->transform(); }

  static constexpr Vector3 kSpot3{0, 0, 0};
  static constexpr Vector3 kSpot4{-1.5f, 0, -1.5f};
  static constexpr Vector3 kStart{0, 16, -19};
  static constexpr Vector3 kPlay{0, 14, -14};
  static constexpr Vector3 kShop{-6, 0.5f, -14};
  inline static const Quaternion kPlayRotation = Quaternion::Euler(40, 0, 0);

  std::unique_ptr<engine::PlayerPrefs> prefs;
  // Declared after prefs and therefore destroyed before it, so the settings store outlives the
  // objects in the engine.
  test_support::EngineWithSystems engine{3};
  game::GamePlayController* controller = nullptr;
  CameraFollow* camera = nullptr;
  Transform* player = nullptr;
};

TEST_F(CameraFollowTest, FollowKeepsThePlayersXAndTurnsAroundTheWorldOrigin) {
  struct Case {
    Vector3 camera, player, offset;
  };
  // The first case gives the end point (2, 0+8, 1-9) = (2, 8, -8). In the last one the offset's x
  // of 3 is dropped, which gives (1, 9, -8) and not (4, 9, -8).
  const Case cases[] = {
      {{6, 12, -10}, {2, 0, 1}, {0, 8, -9}},
      {{-9, 3, 4}, {1, 0.5f, -2}, {0, 10, -6}},
      {{0, 14, -14}, {-3, 0, 0}, {0, 14, -14}},  // the player moved only along x
      {{4, 13, -12}, {1, 0, 2}, {3, 9, -10}},    // an offset in x is not applied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camera.x << "," << c.camera.y);
    Build(true);
    Steps(1);  // first frame: the start view
    // Placed after the first frame, because that frame moves the camera to its start view and
    // would overwrite an earlier position.
    cam().SetPosition(c.camera);
    player->SetPosition(c.player);
    camera->camOffset = c.offset;
    camera->isCameraStart = true;
    Steps(1);
    const Vector3 end{c.player.x, c.player.y + c.offset.y, c.player.z + c.offset.z};
    EXPECT_EQ(camera->CamEnd.x, c.player.x) << "no offset in x";
    ExpectNear(camera->CamEnd, end);
    // Half the angle and half the length change, measured from the origin.
    Vector3 p = cam().position();
    // In the first case the lengths are about 16.73 and 11.49, so one step must leave the camera
    // about 14.11 from the origin.
    EXPECT_NEAR(p.magnitude(), (c.camera.magnitude() + end.magnitude()) / 2, 1e-3);
    EXPECT_NEAR(Angle(c.camera, p), Angle(c.camera, end) / 2, 0.02);
    EXPECT_NEAR(Angle(p, end), Angle(c.camera, end) / 2, 0.02);
    // A turn and a straight blend nearly coincide at small angles, so the check needs more than 10
    // degrees. The third and fourth cases, at about 8.6 and 8.1 degrees, skip it.
    if (Angle(c.camera, end) > 10) {
      EXPECT_GT(Vector3::Distance(p, (c.camera + end) * 0.5f), 0.05f)
          << "a straight blend, not a turn about the origin";
    }
    // Each step halves what is left.
    float before = Angle(p, end);
    Steps(3);
    // Three halvings leave 1/2 x 1/2 x 1/2 = 1/8 of the angle.
    EXPECT_NEAR(Angle(cam().position(), end), before / 8, 0.02);
    Steps(20);
    ExpectNear(cam().position(), end, 1e-3f);
    // The old player must be gone before the next Build, or two objects would carry the tag by
    // which the camera looks for its player.
    engine.Destroy(controller->gameObject());
    engine.Destroy(camera->gameObject());
    engine.Destroy(player->gameObject());
    Steps(1);
  }
}

TEST_F(CameraFollowTest, ShopSuspendsEveryStepAndClosingItGoesBackToTheStartView) {
  Build(false);
  Steps(1);
  camera->camOffset = {0, 8, -8};
  camera->targetCamera = player;
  // Every mode flag is raised at once and a look target is set, so a step that the shop failed to
  // suspend would move or turn the camera.
  camera->isCameraStart = camera->isCameraPlayerDie = camera->isCameraWon = true;
  controller->isInShop = true;
  camera->CameraInShop();
  ExpectNear(cam().position(), kShop);
  Vector3 tilt = cam().localEulerAngles();
  // Euler angles are read back as values from 0 up, so an upward tilt of -11.005 degrees appears
  // as 348.995.
  EXPECT_NEAR(tilt.x, 360 - 11.005f, 1e-3);
  // The remainder makes a reading of exactly 360 count as 0.
  EXPECT_NEAR(std::fmod(tilt.y, 360.0f), 0, 1e-3);
  EXPECT_NEAR(std::fmod(tilt.z, 360.0f), 0, 1e-3);
  // Moving the player gives both the follow and the look-at something to react to while the shop
  // is open.
  player->SetPosition({3, 0, 2});
  Quaternion held = cam().rotation();
  Steps(25);
  ExpectNear(cam().position(), kShop);
  EXPECT_NEAR(Quaternion::Angle(cam().rotation(), held), 0, 1e-3);

  // The shop flag is cleared before CameraStart, and no frame runs before the checks: the call
  // itself has to put the camera back.
  controller->isInShop = false;
  camera->CameraStart();
  ExpectNear(cam().position(), camera->CamPosStart->position());
  EXPECT_NEAR(Quaternion::Angle(cam().rotation(), camera->CamPosStart->rotation()), 0, 1e-3);
}

TEST_F(CameraFollowTest, FlyInTakesOneSecondToThePlayingViewThenFollows) {
  Build(true);
  Steps(1);
  player->SetPosition({1, 0, 0.5f});
  camera->StartGamepLay();
  // 49 steps are 0.98 s, one short of the full second, so the fly-in must still be under way with
  // following switched off.
  Steps(49);
  EXPECT_FALSE(camera->isCameraStart);
  EXPECT_GT(Vector3::Distance(cam().position(), kPlay), 1e-3f);
  Steps(1);
  EXPECT_TRUE(camera->isCameraStart);
  EXPECT_NEAR(Quaternion::Angle(cam().localRotation(), kPlayRotation), 0, 0.05);
  // The follow offset comes from where the player stands, not from its marker: (0, 14, -14) - (1,
  // 0, 0.5) = (-1, 14, -14.5).
  ExpectNear(camera->camOffset, kPlay - player->position(), 1e-3f);
}

TEST_F(CameraFollowTest, StartViewAndOffsetDependOnTheFloor) {
  const Vector3 builtAt{0, 17, -21};  // the camera's scene place, not the marker's
  // This is (1.5, 0, 1.5). The 3x3 start view takes just its z, so the camera goes from (0, 17,
  // -21) to (0, 17, -19.5) with x unchanged.
  const Vector3 delta = kSpot3 - kSpot4;
  struct Case {
    bool is3X3;
    Vector3 startView, offset;
  };
  // The 4x4 floor ignores the scene place and starts at the marker. Its offset is (0, 14, -14) -
  // (-1.5, 0, -1.5) = (1.5, 14, -12.5).
  const Case cases[] = {
      {true, builtAt + Vector3{0, 0, delta.z}, kPlay - kSpot3},
      {false, kStart, kPlay - kSpot4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.is3X3 ? "3x3" : "4x4");
    Build(c.is3X3, builtAt);
    // The level set-up asks during creation, before the camera's first frame.
    if (c.is3X3) {
      camera->CamOffsetMap3x3();
    } else {
      camera->CamOffsetMap4x4();
    }
    // The difference between the spots is not worked out until the first frame, yet an offset
    // requested before that must still come out right afterwards.
    ExpectNear(camera->DeltaCurrentPos, {});
    Steps(1);
    ExpectNear(camera->DeltaCurrentPos, delta);
    ExpectNear(cam().position(), c.startView);
    ExpectNear(camera->camOffset, c.offset);
    // The playing-view marker has to stay in place; working out the offset must not shift it.
    ExpectNear(camera->CamSecondPos->position(), kPlay);
    engine.Destroy(controller->gameObject());
    engine.Destroy(camera->gameObject());
    engine.Destroy(player->gameObject());
    Steps(1);
  }
}

TEST_F(CameraFollowTest, DeathMovesInToHalfTheOffsetThenLooksAtTheFall) {
  Build(true);
  Steps(1);
  camera->camOffset = {0, 10, -10};
  camera->isCameraStart = true;
  Steps(5);
  Transform& fall = engine.CreateObject("Fall").transform();
  fall.SetPosition({2, -3, 1});
  Quaternion before = cam().rotation();
  camera->CameraPlayerDie(&fall);
  // Following stops within the call itself, so it cannot pull against the move towards the player.
  EXPECT_FALSE(camera->isCameraStart);
  // The move lasts 60 steps, or 1.2 s. Its end raises isCameraPlayerDie, and the turn towards the
  // fall shows one step later.
  Steps(59);
  EXPECT_FALSE(camera->isCameraPlayerDie);
  EXPECT_NEAR(Quaternion::Angle(cam().rotation(), before), 0, 1e-3) << "turned during the move";
  Steps(1);
  EXPECT_TRUE(camera->isCameraPlayerDie);
  ExpectNear(cam().position(), player->position() + Vector3{0, 5, -5}, 1e-3f);
  Steps(1);
  Vector3 toFall = (fall.position() - cam().position()).normalized();
  EXPECT_NEAR(Angle(cam().forward(), toFall), 0, 0.05);
}

TEST_F(CameraFollowTest, WinFollowsClosePastTheOffsetForOneSecondThenStays) {
  Build(true);
  Steps(1);
  camera->camOffset = {0, 10, -10};
  camera->isCameraStart = true;
  camera->CameraPlayerWin();
  EXPECT_FALSE(camera->isCameraStart);
  Steps(49);
  EXPECT_TRUE(camera->isCameraWon);
  // The target is half of the (0, 10, -10) offset from the player. CamEnd is compared because the
  // camera itself eases towards it.
  ExpectNear(camera->CamEnd, player->position() + Vector3{0, 5, -5}, 1e-4f);
  Vector3 toPlayer = (player->position() - cam().position()).normalized();
  EXPECT_NEAR(Angle(cam().forward(), toPlayer), 0, 0.05);
  Steps(1);
  EXPECT_FALSE(camera->isCameraWon);
  Vector3 held = cam().position();
  // The player moves once the win view has ended at step 50, so a camera that still followed would
  // leave the held position.
  player->SetPosition({4, 0, 4});
  Steps(10);
  ExpectNear(cam().position(), held);
}

TEST_F(CameraFollowTest, APlayerThatIsMissingOrGoneIsLookedUpByItsTag) {
  Build(true);
  Steps(1);
  camera->camOffset = {0, 6, -6};
  camera->isCameraStart = true;
  Steps(1);
  // Build does not assign camera->Player, so a value here can come only from the camera's own
  // search.
  EXPECT_EQ(camera->Player, player) << "found by the tag";
  engine.Destroy(player->gameObject());
  Steps(2);  // nobody to follow: the camera holds still
  EXPECT_EQ(camera->Player, nullptr);
  auto& skin = engine.CreateObject("New skin");
  skin.SetTag("Player");
  skin.transform().SetPosition({2, 0, 0});
  // The x gap of 2 halves with each step, so 30 steps are ample to close it to within 0.001.
  Steps(30);
  EXPECT_EQ(camera->Player, &skin.transform());
  EXPECT_NEAR(cam().position().x, 2, 1e-3);
}

}  // namespace
