/*
 * Checks how a camera maps world points to the screen and back, and which camera counts as the
 * main one, all without a window. Most tests add cameras to a shared headless scene whose screen
 * starts at 540x960, and some resize its renderer to see the camera follow. Projected points hold
 * pixels in x and y, with y growing upwards, and the depth in front of the camera in z. The last
 * test uses a bare engine, where no renderer can supply the size or the list of cameras.
 */
#include <gtest/gtest.h>

#include "render_fixture.hpp"

namespace {

using engine::Vector3;
using render_test::HeadlessScene;

class CameraTest : public ::testing::Test, public HeadlessScene {};

TEST_F(CameraTest, SeesTheWorldUprightWithXOnTheRight) {
  engine::Camera& cam = AddCamera({0, 10, -10}, {0, 0, 0});
  Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
  // The camera looks straight at the origin, so the origin lands in the middle of the 540x960
  // screen. Its depth is the full distance to the camera, the square root of 200 or about 14.14.
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  EXPECT_NEAR(centre.z, Vector3(0, 10, -10).magnitude(), 1e-4);
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, centre.x);
  // Farther away along the floor is higher on the screen; up is up.
  EXPECT_GT(cam.WorldToScreenPoint({0, 0, 3}).y, centre.y);
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 0}).y, centre.y);
  EXPECT_LT(cam.WorldToScreenPoint({0, 20, -20}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, ScreenPointsAndRaysLeadBackToTheWorldPoint) {
  engine::Camera& cam = AddCamera({3, 12, -14}, {0, 0, 1});
  cam.fieldOfView = 48;
  // The resize comes before any projection, so that both directions work with the same 720x1280
  // screen.
  renderer.Resize(720, 1280);
  const Vector3 points[] = {{0, 0, 0}, {4, 0, 4}, {-5, 1, -3}, {2, 3.5f, 7}, {-4, -6, 10}};
  for (Vector3 p : points) {
    Vector3 s = cam.WorldToScreenPoint(p);
    Vector3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3) << p.x << "," << p.y << "," << p.z;
    engine::Ray ray = cam.ScreenPointToRay(s);
    EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5);
    Vector3 toP = p - ray.origin;
    // Taking away the part of toP that runs along the ray leaves the sideways distance from the
    // ray to the point. This holds only for a direction of length 1, which is checked first.
    Vector3 off = toP - ray.direction * Vector3::Dot(toP, ray.direction);
    EXPECT_NEAR(off.magnitude(), 0, 1e-3) << "the ray misses " << p.x << "," << p.y << "," << p.z;
    // Away from the screen centre the near plane is farther from the camera than nearClipPlane, by
    // one over the cosine of the angle to the forward axis. At 60 degrees it would be twice as
    // far.
    EXPECT_NEAR(Vector3::Distance(ray.origin, cam.transform().position()),
                cam.nearClipPlane / Vector3::Dot(ray.direction, cam.transform().forward()), 1e-3)
        << "the ray starts on the near plane";
  }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  engine::Camera& cam = AddCamera({0, 10, -10}, {0, 0, 0});
  EXPECT_FLOAT_EQ(cam.aspect(), 540.0f / 960.0f);
  renderer.Resize(1920, 1080);
  EXPECT_EQ(cam.pixelWidth(), 1920);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).x, 960, 1e-3);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(engine::Camera::Main(engine), nullptr);
  engine::Camera& other = AddCamera({0, 5, -5}, {}, "Untagged");
  EXPECT_EQ(engine::Camera::Main(engine), &other);
  engine::Camera& main = AddCamera({0, 10, -10}, {});
  EXPECT_EQ(engine::Camera::Main(engine), &main);
  main.gameObject().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(engine), &other);
  main.gameObject().SetActive(true);
  engine.Destroy(main.gameObject());
  // A frame runs after the destroy so that the removal has taken effect before Main is asked
  // again.
  Frame();
  EXPECT_EQ(engine::Camera::Main(engine), &other);
}

TEST(CameraWithoutRenderer, MainIsFoundAmongTheObjects) {
  engine::Engine e;
  engine::GameObject& o = e.CreateObject("Camera");
  o.SetTag("MainCamera");
  engine::Camera& cam = o.AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(e), &cam);
  // Without a renderer the camera still reports a height, the same 960 pixels the headless scene
  // starts with.
  EXPECT_EQ(cam.pixelHeight(), 960);
}

}  // namespace
