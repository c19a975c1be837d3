/*
 * Checks what BuildDrawList makes of a scene, without drawing it: mesh batches, sorted sprites,
 * ground shadows, particle vertices and bone palettes. The DrawListTest fixture holds a camera,
 * two meshes, two textures and a DrawList; a test places objects through the helpers, calls Build
 * and reads the list back. Build refills that same list and returns a reference to it, so a result
 * taken earlier changes with the next Build. Engine frames are run just where a test destroys
 * objects. The skinned tests extend the fixture with a mesh that follows two bones, while the
 * shadow's height curve is tested without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/mesh.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "render_fixture.hpp"

namespace {

using engine::Vector3;

class DrawListTest : public ::testing::Test, public render_test::HeadlessScene {
 protected:
  DrawListTest() {
    // Above and behind the origin, looking down at 45 degrees towards +z. On the floor a smaller z
    // is therefore nearer, down to the camera's own z of -10, and the ordering tests rely on that.
    camera = &AddCamera({0, 10, -10}, {0, 0, 0});
    box = renderer.AddMesh(art::mesh::Box(), "box");
    ball = renderer.AddMesh(art::mesh::Sphere(), "ball");
    engine::Image pixel{1, 1, {255, 255, 255, 255}};
    // Both textures hold the same white pixel. The tests tell them apart by handle, which is also
    // what keeps their batches separate.
    red = renderer.AddTexture(pixel);
    blue = renderer.AddTexture(pixel);
  }

  // Returns the component, so a test can still disable it, turn it or reach its object.
  engine::MeshRenderer& AddMesh(engine::Mesh mesh, engine::Texture texture, Vector3 at) {
    engine::GameObject& o = engine.CreateObject("m");
    o.transform().SetPosition(at);
    engine::Material m;
    m.texture = texture;
    return o.AddComponent<engine::MeshRenderer>(mesh, m);
  }
  engine::SpriteRenderer& AddSprite(engine::Sprite sprite, Vector3 at, int order = 0) {
    engine::GameObject& o = engine.CreateObject("s");
    o.transform().SetPosition(at);
    auto& s = o.AddComponent<engine::SpriteRenderer>();
    s.sprite = sprite;
    s.sortingOrder = order;
    return s;
  }
  // Reads the scene as it stands. A test that moved an object or changed a component can call it
  // again without running a frame in between.
  const engine::DrawList& Build() {
    engine::BuildDrawList(renderer, *camera, list);
    return list;
  }

  engine::Camera* camera;
  engine::Mesh box, ball;
  engine::Texture red, blue;
  engine::DrawList list;
};

TEST_F(DrawListTest, SameMeshAndTextureDrawAsOneBatch) {
  // Integer division and remainder lay the boxes out as a 4 by 4 grid: i = 6 gives x = 2 - 2 = 0
  // and z = 1 - 2 = -1.
  for (int i = 0; i < 16; ++i)
    AddMesh(box, red, {float(i % 4) - 2, 0, float(i / 4) - 2});
  AddMesh(ball, red, {0, 1, 0});
  AddMesh(box, blue, {1, 1, 0});
  AddMesh(box, red, {2, 1, 0});  // added last, still joins the other red boxes
  const engine::DrawList& d = Build();
  // The three pairs are red box, red ball and blue box. The 19 instances are 16 + 1 red boxes, one
  // ball and one blue box.
  ASSERT_EQ(d.meshBatches.size(), 3u);
  EXPECT_EQ(d.meshInstances.size(), 19u);
  // Running end of the ranges seen so far. A batch has to start exactly there, so a gap or an
  // overlap between two batches fails the test.
  uint32_t covered = 0;
  for (const engine::MeshBatch& b : d.meshBatches) {
    EXPECT_EQ(b.first, covered) << "batches cover the instances in order";
    covered += b.count;
    if (b.mesh == box && b.texture == red) {
      EXPECT_EQ(b.count, 17u);
    }
  }
  EXPECT_EQ(covered, 19u);
}

// One layout of the scene with the batch names in the order they should be drawn.
struct BatchOrderCase {
  std::string name;
  Vector3 box, ball, redBox;  // redBox: a box with the other texture
  std::vector<std::string> order;
};

class DrawListBatchOrder : public DrawListTest,
                           public ::testing::WithParamInterface<BatchOrderCase> {};

// Batches go nearest first, by their nearest instance, whatever order the meshes were
// made in; each batch keeps its own instances.
TEST_P(DrawListBatchOrder, NearerBatchesDrawFirst) {
  const BatchOrderCase& c = GetParam();
  // In the BoxInFront case the ball at z = 3 lies between the two blue boxes at z = -3 and z = 4.
  // Sorting by a batch's farthest box would put the ball first and fail.
  AddMesh(box, blue, c.box);
  AddMesh(box, blue, {1, 0, 4});  // farther, yet the batch's nearest box counts
  AddMesh(ball, blue, c.ball);
  AddMesh(box, red, c.redBox);
  const engine::DrawList& d = Build();
  ASSERT_EQ(d.meshBatches.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const engine::MeshBatch& b = d.meshBatches[i];
    // The ball is tested first because it shares the blue texture with the plain boxes; texture
    // alone could not name it.
    std::string name = b.mesh == ball ? "ball" : (b.texture == red ? "red" : "box");
    EXPECT_EQ(name, c.order[i]) << "batch " << i;
    ASSERT_EQ(b.count, name == "box" ? 2u : 1u) << name;
    Vector3 expected = name == "ball" ? c.ball : (name == "red" ? c.redBox : c.box);
    // The matrix is stored column by column, so elements 12 to 14 hold the position. For the batch
    // of two, c.box is expected first; it is both the nearer box and the one added first.
    const float* m = d.meshInstances[b.first].model;
    EXPECT_EQ((Vector3{m[12], m[13], m[14]}), expected) << name << " keeps its instance";
  }
}

// The camera is at (0, 10, -10): -z is nearer.
INSTANTIATE_TEST_SUITE_P(
    All, DrawListBatchOrder,
    ::testing::Values(
        BatchOrderCase{"BallInFront", {0, 0, 3}, {0, 0, -3}, {0, 0, 6}, {"ball", "box", "red"}},
        BatchOrderCase{"BoxInFront", {0, 0, -3}, {0, 0, 3}, {0, 0, 6}, {"box", "ball", "red"}},
        BatchOrderCase{"RedInFront", {0, 0, 3}, {0, 0, 6}, {0, 0, -6}, {"red", "box", "ball"}}),
    [](const ::testing::TestParamInfo<BatchOrderCase>& info) { return info.param.name; });

TEST_F(DrawListTest, OnlyEnabledVisibleThingsAreDrawn) {
  AddMesh(box, red, {0, 0, 0});
  AddMesh(box, red, {0, 10, -40});  // behind the camera
  AddMesh(box, red, {0, 0, 1}).SetEnabled(false);
  AddMesh(box, red, {0, 0, 2}).gameObject().SetActive(false);
  AddMesh({}, red, {0, 0, 3});  // no mesh
  engine::MeshRenderer& doomed = AddMesh(box, red, {1, 0, 0});
  engine.Destroy(doomed.gameObject());
  // The frame has to run between Destroy and the counts below, which expect the destroyed box to
  // be gone from the scene's lists.
  Frame();
  const engine::DrawList& d = Build();
  EXPECT_EQ(d.meshInstances.size(), 1u);
  // Just the box behind the camera counts as culled. The one without a mesh is neither drawn nor
  // counted here.
  EXPECT_EQ(d.stats.culled, 1);
  // What stays is the drawn box, the box behind the camera and the one without a mesh: being
  // undrawable does not remove a renderer from the scene.
  EXPECT_EQ(renderer.scene().meshes.size(), 3u) << "the disabled and destroyed ones left the lists";
}

TEST_F(DrawListTest, NormalsStayPerpendicularUnderStretching) {
  engine::MeshRenderer& m = AddMesh(box, red, {});
  // Uneven scale is what makes this test bite. Scaling the normal like a position gives (3, 1,
  // 0.5), whose dot product with the scaled tangent (3, -1, 0) is 8. Dividing by the scale instead
  // gives (1/3, 1, 2) and a dot product of 0. The rotation changes neither result.
  m.transform().SetLocalScale({3, 1, 0.5f});
  m.transform().SetEulerAngles({20, 35, 0});
  const engine::MeshInstance& in = Build().meshInstances.at(0);
  Vector3 normal{1, 1, 1}, tangent{1, -1, 0};  // a plane's normal and a line in it
  // Multiplies by the upper 3 by 3 part of a column-major matrix. The stride is 3 for the normal
  // matrix and 4 for the model matrix; translation is left out because directions have no
  // position.
  auto apply = [](const float* mat, int stride, Vector3 v) {
    return Vector3{mat[0] * v.x + mat[stride] * v.y + mat[2 * stride] * v.z,
                   mat[1] * v.x + mat[stride + 1] * v.y + mat[2 * stride + 1] * v.z,
                   mat[2] * v.x + mat[stride + 2] * v.y + mat[2 * stride + 2] * v.z};
  };
  Vector3 n = apply(in.normal, 3, normal), t = apply(in.model, 4, tangent);
  EXPECT_NEAR(Vector3::Dot(n, t), 0, 1e-4);
}

TEST_F(DrawListTest, SpritesWithoutAPictureAreNotDrawn) {
  engine::SpriteRenderer& s = AddSprite(red, {0, 0, 0});
  EXPECT_EQ(Build().sprites.size(), 1u);
  // The next Build must notice the emptied handle by itself, as no frame runs in between.
  s.sprite = {};
  EXPECT_EQ(Build().sprites.size(), 0u);
  s.sprite = blue;
  EXPECT_EQ(Build().spriteBatches.at(0).texture, blue);
}

TEST_F(DrawListTest, SpritesGoBackToFrontAfterTheirSortingOrder) {
  AddSprite(red, {0, 0, -2});
  AddSprite(blue, {0, 0, 4});
  AddSprite(red, {0, 0, 6});
  AddSprite(red, {0, 0, -5}, 1);  // nearest, but a higher order draws last anyway
  const engine::DrawList& d = Build();
  ASSERT_EQ(d.sprites.size(), 4u);
  std::vector<float> z;
  for (const engine::SpriteInstance& s : d.sprites)
    z.push_back(s.model[14]);
  // Order 0 comes first, farthest to nearest: 6, 4, -2. The sprite with order 1 follows although
  // its z of -5 is the nearest.
  EXPECT_EQ(z, (std::vector<float>{6, 4, -2, -5}));
  // The pictures in drawing order are red, blue, red, red. The first red sprite may not join the
  // last two, since that would move it across the blue one, so the batches hold 1, 1 and 2
  // sprites.
  ASSERT_EQ(d.spriteBatches.size(), 3u);
  EXPECT_EQ(d.spriteBatches[0].texture, red);
  EXPECT_EQ(d.spriteBatches[1].texture, blue);
  EXPECT_EQ(d.spriteBatches[2].count, 2u) << "neighbours with the same picture share a batch";
}

TEST_F(DrawListTest, ALyingSpriteShowsItsTopAwayFromTheCamera) {
  engine::SpriteRenderer& s = AddSprite(red, {0, 0, 0});
  s.transform().SetEulerAngles({90, 0, 0});
  const engine::SpriteInstance& in = Build().sprites.at(0);
  // Takes a point of the sprite's own plane into the world. The matrix column for z is skipped
  // because z is 0 there.
  auto corner = [&](float x, float y) {
    return Vector3{in.model[0] * x + in.model[4] * y + in.model[12],
                   in.model[1] * x + in.model[5] * y + in.model[13],
                   in.model[2] * x + in.model[6] * y + in.model[14]};
  };
  EXPECT_NEAR(corner(0, 0.5f).y, 0, 1e-5) << "flat on the floor";
  // Screen y grows upwards, so the far edge of the lying sprite must come out higher than the near
  // one. The x comparison below catches a sprite that is mirrored.
  EXPECT_GT(camera->WorldToScreenPoint(corner(0, 0.5f)).y,
            camera->WorldToScreenPoint(corner(0, -0.5f)).y);
  EXPECT_GT(camera->WorldToScreenPoint(corner(0.5f, 0)).x,
            camera->WorldToScreenPoint(corner(-0.5f, 0)).x);
}

// A height above the ground and whether a shadow with default settings should still show there.
struct ShadowCase {
  float height;
  bool visible;
};

class BlobShadowLook : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(BlobShadowLook, FadesWithHeightAndHidesBelowTheGround) {
  engine::BlobShadow shadow;
  engine::BlobShadow::Look look = shadow.LookAt(GetParam().height);
  // Visible means an alpha above zero; a hidden shadow is reported through its alpha and not
  // through a separate flag.
  EXPECT_EQ(look.alpha > 0, GetParam().visible);
  if (GetParam().visible) {
    EXPECT_LE(look.alpha, shadow.opacity);
  }
}

// The heights bracket both limits: the shadow is gone somewhere between 2.9 and 3.5 above the
// ground, and between 0.3 and 1 below it. A slight dip under the ground keeps it.
INSTANTIATE_TEST_SUITE_P(Heights, BlobShadowLook,
                         ::testing::Values(ShadowCase{0, true}, ShadowCase{1, true},
                                           ShadowCase{2.9f, true}, ShadowCase{3.5f, false},
                                           ShadowCase{-0.3f, true}, ShadowCase{-1, false}));

TEST(BlobShadowLookOrder, HigherIsFainterAndSmaller) {
  engine::BlobShadow shadow;
  auto ground = shadow.LookAt(0), mid = shadow.LookAt(1), high = shadow.LookAt(2);
  // At height 0 nothing has faded yet, so alpha equals the full opacity.
  EXPECT_FLOAT_EQ(ground.alpha, shadow.opacity);
  EXPECT_GT(ground.alpha, mid.alpha);
  EXPECT_GT(mid.alpha, high.alpha);
  EXPECT_GT(ground.radiusScale, high.radiusScale);
}

TEST_F(DrawListTest, ShadowsLieOnTheGroundTheProbeFinds) {
  engine::GameObject& o = engine.CreateObject("character");
  o.transform().SetPosition({1, 0.5f, 2});
  o.AddComponent<engine::BlobShadow>();
  ASSERT_EQ(Build().shadows.size(), 1u);
  // The tolerance leaves room for a shadow that sits slightly off the ground surface.
  EXPECT_NEAR(list.shadows[0].center[1], 0, 0.05f) << "groundY without a probe";
  // Ground at 0.25 for positive x and none elsewhere, so moving the object across x = 0 switches
  // between the two answers.
  renderer.SetGroundProbe([](Vector3 p) -> std::optional<float> {
    if (p.x > 0) return 0.25f;
    return std::nullopt;
  });
  ASSERT_EQ(Build().shadows.size(), 1u);
  EXPECT_NEAR(list.shadows[0].center[1], 0.25f, 0.05f);
  // Taken at 0.5 - 0.25 = 0.25 above the probed ground with the default baseHeight. It has to be
  // copied out, as later builds refill the list.
  float standing = list.shadows[0].alpha;
  o.transform().SetPosition({-1, 0.5f, 2});
  EXPECT_TRUE(Build().shadows.empty()) << "no ground under it";
  renderer.SetGroundProbe(nullptr);
  // Without the probe the ground is back at 0. The object's height of 0.5 less the baseHeight of
  // 0.5 leaves 0, so the shadow should be stronger than the one taken at 0.25.
  o.GetComponent<engine::BlobShadow>()->baseHeight = 0.5f;
  ASSERT_EQ(Build().shadows.size(), 1u);
  EXPECT_GT(list.shadows[0].alpha, standing)
      << "hips at their standing height read as on the ground";
}

TEST_F(DrawListTest, AddedLightCarriesNoCoverage) {
  // Hot added sparks beside soft blended drops.
  engine::ParticleSettings hot;
  hot.burstCount = 26;
  hot.startColors = {engine::Color(1, 0.94f, 0.67f), engine::Color(1, 0.47f, 0.16f)};
  hot.additive = true;
  engine::ParticleSettings soft;
  soft.burstCount = 45;
  soft.startColors = {engine::Color(0, 0.5f, 1)};
  engine::GameObject& o = engine.CreateObject("fx");
  auto& sparks = o.AddComponent<engine::ParticleEffect>(hot);
  auto& splash = engine.CreateObject("fx2").AddComponent<engine::ParticleEffect>(soft);
  sparks.Play();
  splash.Play();
  const engine::DrawList& d = Build();
  // Each particle becomes four vertices, one per corner. Both effects have particles right after
  // Play, before a frame has run.
  ASSERT_EQ(d.particles.size(), 4u * (sparks.particles().size() + splash.particles().size()));
  int added = 0, blended = 0;
  // Alpha tells the two kinds apart. With premultiplied colours an alpha of 0 adds light and hides
  // nothing behind it, which lets sparks and drops share one vertex list.
  for (const engine::ParticleVertex& v : d.particles) {
    (v.color[3] == 0 ? added : blended) += 1;
    EXPECT_LE(v.color[0], 1.0f);
  }
  EXPECT_EQ(added, 4 * static_cast<int>(sparks.particles().size()));
  EXPECT_EQ(blended, 4 * static_cast<int>(splash.particles().size()));
}

// A skinned mesh of two boxes: the first follows bone 0, the second bone 1.
class SkinnedDrawTest : public DrawListTest {
 protected:
  SkinnedDrawTest() {
    engine::MeshData twoBoxes = art::mesh::Box();
    // Bone entries run parallel to the vertices. The first box is filled before Append adds the
    // second, and the later resize writes just the new entries, so the order of these steps
    // decides which box gets which bone.
    twoBoxes.bones.assign(twoBoxes.vertices.size(), {0, 0});
    art::mesh::Append(twoBoxes, art::mesh::Box());
    twoBoxes.bones.resize(twoBoxes.vertices.size(), {1, 1});
    skin = renderer.AddMesh(twoBoxes, "two boxes");
    root = &engine.CreateObject("root");
    for (int b = 0; b < 2; ++b) {
      bones.push_back(&engine.CreateObject("bone", &root->transform()).transform());
    }
  }
  engine::SkinnedMeshRenderer& Add(std::vector<engine::Transform*> with) {
    engine::Material m;
    m.color = engine::Color(1, 0.5f, 0.25f);
    return root->AddComponent<engine::SkinnedMeshRenderer>(skin, m, std::move(with));
  }
  // Where a matrix puts the origin, which for a bone is its position.
  static Vector3 At(const engine::Matrix4x4& m) { return m.MultiplyPoint({}); }

  render_test::LogWatch log;
  engine::Mesh skin;
  engine::GameObject* root;
  std::vector<engine::Transform*> bones;
};

TEST_F(SkinnedDrawTest, OneDrawCarriesEveryBoneWhereItIsNow) {
  Add(bones);
  bones[0]->SetPosition({1, 2, 3});
  bones[1]->SetPosition({-2, 0, 1});
  bones[1]->SetEulerAngles({0, 90, 0});
  const engine::DrawList& d = Build();
  ASSERT_EQ(d.skinned.size(), 1u);
  const engine::SkinnedDraw& draw = d.skinned[0];
  EXPECT_TRUE(d.meshInstances.empty()) << "not drawn a second time as a rigid mesh";
  EXPECT_EQ(draw.mesh, skin);
  ASSERT_EQ(draw.boneCount, 2u);
  ASSERT_EQ(d.bonePalette.size(), 2u);
  EXPECT_EQ(At(d.bonePalette[draw.firstBone]), (Vector3{1, 2, 3}));
  // The palette is shared by the skinned draws of a list, so a bone is found by adding its index
  // to the draw's firstBone.
  const engine::Matrix4x4& second = d.bonePalette[draw.firstBone + 1];
  // A quarter turn about y takes local +z to world +x: (-2, 0, 1) + (1, 0, 0) = (-1, 0, 1).
  EXPECT_NEAR(Vector3::Distance(second.MultiplyPoint({0, 0, 1}), {-1, 0, 1}), 0, 1e-5f)
      << "the bone's turn is in its matrix";
  EXPECT_FLOAT_EQ(draw.color[1], 0.5f);
  EXPECT_EQ(d.stats.skinnedMeshes, 1);
  // Two boxes of 12 triangles.
  EXPECT_EQ(d.stats.triangles, 24);
}

TEST_F(SkinnedDrawTest, AMissingBoneFollowsTheObjectWithALogLine) {
  root->transform().SetPosition({0, 1, 0});
  bones[0]->SetPosition({2, 0, 0});
  // The mesh refers to bones 0 and 1 but gets one transform. The message is expected as soon as
  // the component is added, before a list is built.
  Add({bones[0]});
  EXPECT_TRUE(log.Saw("names 2 bones but has 1"));
  const engine::DrawList& d = Build();
  ASSERT_EQ(d.bonePalette.size(), 2u);
  // The bone is a child of an object at y = 1 and still ends up at y = 0, because SetPosition
  // works in world space.
  EXPECT_EQ(At(d.bonePalette[0]), (Vector3{2, 0, 0}));
  EXPECT_EQ(At(d.bonePalette[1]), (Vector3{0, 1, 0}));
}

TEST_F(SkinnedDrawTest, CulledOnlyWhenEveryBoneIsOutOfSight) {
  engine::SkinnedMeshRenderer& r = Add(bones);
  struct Case {
    const char* what;
    Vector3 first, second;
    size_t drawn;
  };
  // The middle case matters most: one bone in sight keeps the whole mesh, and with it both palette
  // entries.
  for (const Case& c : {Case{"both in sight", {0, 0, 0}, {1, 0, 0}, 1},
                        Case{"one behind the camera", {0, 0, 0}, {0, 10, -40}, 1},
                        Case{"both behind", {0, 10, -40}, {1, 10, -41}, 0}}) {
    bones[0]->SetPosition(c.first);
    bones[1]->SetPosition(c.second);
    const engine::DrawList& d = Build();
    EXPECT_EQ(d.skinned.size(), c.drawn) << c.what;
    EXPECT_EQ(d.bonePalette.size(), 2 * c.drawn) << c.what << ": no bones left of a culled draw";
  }
  r.SetEnabled(false);
  EXPECT_TRUE(Build().skinned.empty());
  r.SetEnabled(true);
  // The renderer component goes with its object, so r must not be used from here on.
  engine.Destroy(*root);
  Frame();
  EXPECT_TRUE(renderer.scene().skinned.empty());
}

}  // namespace
