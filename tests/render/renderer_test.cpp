/*
 * Feeds the headless renderer good and bad pictures, meshes, skins and fonts, and follows
 * components and overlay commands through its scene. Results are read from the returned handles,
 * the resource counts and the captured log. Refused pictures and meshes come back as null handles
 * and leave the counts at zero. The fixture joins a scene with a log capture, so a test has its
 * own engine, while the last test opens an address on an engine without a renderer.
 */
#include <gtest/gtest.h>

#include "art/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/url.hpp"
#include "render_fixture.hpp"

namespace {

using render_test::HeadlessScene;
using render_test::LogWatch;

class RendererTest : public ::testing::Test, public HeadlessScene {
 protected:
  // A member is built after the base classes, so the capture starts once the engine is up and
  // start-up lines don't enter the line counts.
  LogWatch log;
};

TEST_F(RendererTest, PicturesAndMeshesAreFoundByName) {
  // Four bytes per pixel: 2 by 1 needs exactly these 8.
  engine::Image image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
  engine::Texture t = renderer.AddTexture(image, {}, "Pictures/One");
  EXPECT_TRUE(t);
  EXPECT_EQ(t.width, 2);
  EXPECT_EQ(renderer.FindTexture("Pictures/One"), t);
  EXPECT_FALSE(renderer.FindTexture("Pictures/Two"));
  engine::Mesh m = renderer.AddMesh(art::mesh::Sphere(), "Ball");
  EXPECT_EQ(renderer.FindMesh("Ball"), m);
  const engine::MeshInfo* info = renderer.GetMeshInfo(m);
  ASSERT_NE(info, nullptr);
  EXPECT_NEAR(info->radius, 0.5f, 0.01f);
  EXPECT_NEAR(info->center.magnitude(), 0, 1e-3);
  // A null handle is a legal question and gets a null answer.
  EXPECT_EQ(renderer.GetMeshInfo({}), nullptr);
}

struct BadImage {
  const char* what;
  engine::Image image;
};

class BadImages : public RendererTest, public ::testing::WithParamInterface<BadImage> {};

TEST_P(BadImages, GiveANullTextureAndALogLine) {
  EXPECT_FALSE(renderer.AddTexture(GetParam().image, {}, "bad"));
  EXPECT_TRUE(log.Saw("not an RGBA picture")) << GetParam().what;
  // A refused picture must not leave its name behind.
  EXPECT_FALSE(renderer.FindTexture("bad"));
  EXPECT_EQ(renderer.textureCount(), 0);
}

// A 2 by 2 picture needs 16 bytes and gets 4; a negative width is refused as well.
INSTANTIATE_TEST_SUITE_P(Cases, BadImages,
                         ::testing::Values(BadImage{"empty", {}},
                                           BadImage{"short", {2, 2, {0, 0, 0, 0}}},
                                           BadImage{"negative", {-1, 4, {}}}));

TEST_F(RendererTest, BadMeshesGiveANullMeshAndALogLine) {
  engine::MeshData strayIndex = art::mesh::Box();
  // Far past the box's last vertex.
  strayIndex.indices.back() = 9999;
  engine::MeshData partial = art::mesh::Box();
  // One index fewer leaves the last triangle incomplete.
  partial.indices.pop_back();
  EXPECT_FALSE(renderer.AddMesh(strayIndex, "stray"));
  EXPECT_TRUE(log.Saw("index 9999"));
  EXPECT_FALSE(renderer.AddMesh(partial, "partial"));
  EXPECT_FALSE(renderer.AddMesh(engine::MeshData{}, "empty"));
  EXPECT_EQ(renderer.meshCount(), 0);
}

// A box whose vertices name bones: the first half one bone, the rest another.
engine::MeshData TaggedBox(uint8_t first, uint8_t second) {
  // There is one tag per vertex, so the tag list takes its length from the vertices.
  engine::MeshData m = art::mesh::Box();
  m.bones.assign(m.vertices.size(), {first, 0});
  for (size_t i = m.vertices.size() / 2; i < m.vertices.size(); ++i)
    m.bones[i].bone = second;
  return m;
}

TEST_F(RendererTest, SkinnedMeshesKnowHowManyBonesTheyName) {
  const engine::MeshInfo* info = renderer.GetMeshInfo(renderer.AddMesh(TaggedBox(0, 5)));
  ASSERT_NE(info, nullptr);
  // The count is the highest bone index plus one, not the number of different bones: tags 0 and 5
  // give 6. A mesh without tags gives 0, and index 15 gives 16, the largest count accepted.
  EXPECT_EQ(info->boneCount, 6);
  EXPECT_EQ(renderer.GetMeshInfo(renderer.AddMesh(art::mesh::Box()))->boneCount, 0);
  EXPECT_EQ(renderer.GetMeshInfo(renderer.AddMesh(TaggedBox(0, 15)))->boneCount, 16);
}

struct BadSkin {
  const char* what;
  engine::MeshData mesh;
  const char* logged;
};

class BadSkins : public RendererTest, public ::testing::WithParamInterface<BadSkin> {};

TEST_P(BadSkins, GiveANullMeshAndALogLine) {
  EXPECT_FALSE(renderer.AddMesh(GetParam().mesh, "skin"));
  EXPECT_TRUE(log.Saw(GetParam().logged)) << GetParam().what;
  EXPECT_EQ(renderer.meshCount(), 0);
}

// Tags must match the vertices one for one; this mesh has one too few.
engine::MeshData ShortTags() {
  engine::MeshData m = TaggedBox(0, 1);
  m.bones.pop_back();
  return m;
}

// Index 16 is the first one refused. The last case puts its bad index in the first half of the
// vertices and a good one in the rest, so a check of the final tag alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkins,
    ::testing::Values(BadSkin{"a tag short", ShortTags(), "bone tags for"},
                      BadSkin{"bone past the shader's", TaggedBox(0, 16), "bone 16 past the 16"},
                      BadSkin{"far past", TaggedBox(255, 0), "bone 255 past"}));

TEST_F(RendererTest, UpdatingAPictureChecksTheHandleAndThePixels) {
  engine::Texture t = renderer.AddTexture({1, 1, {0, 0, 0, 255}});
  // An update may change the size: the 1 by 1 texture takes a 2 by 2 picture of 16 bytes.
  EXPECT_TRUE(renderer.UpdateTexture(t, {2, 2, std::vector<uint8_t>(16, 9)}));
  EXPECT_FALSE(renderer.UpdateTexture({}, {1, 1, {0, 0, 0, 0}}));
  // Not null, but a handle this renderer didn't give out.
  EXPECT_FALSE(renderer.UpdateTexture({7, 1, 1}, {1, 1, {0, 0, 0, 0}}));
  EXPECT_FALSE(renderer.UpdateTexture(t, {3, 3, {}}));
}

TEST_F(RendererTest, ComponentsRegisterWhileEnabled) {
  engine::GameObject& o = engine.CreateObject("tile");
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer.scene().sprites.size(), 1u);
  EXPECT_EQ(renderer.scene().meshes.size(), 1u);
  sprite.SetEnabled(false);
  EXPECT_TRUE(renderer.scene().sprites.empty());
  sprite.SetEnabled(true);
  // Deactivating the object takes both components out of the scene although they stay enabled
  // themselves.
  o.SetActive(false);
  EXPECT_TRUE(renderer.scene().sprites.empty());
  EXPECT_TRUE(renderer.scene().meshes.empty());
  o.SetActive(true);
  engine.Destroy(mesh);
  // Enabling and disabling show in the scene at once, but a destroyed component is looked for
  // after a frame has run.
  Frame();
  EXPECT_TRUE(renderer.scene().meshes.empty());
  EXPECT_EQ(renderer.scene().sprites.size(), 1u);
}

TEST_F(RendererTest, OverlayCommandsLastOneFrame) {
  engine::OverlayRect r;
  r.size = {5, 5};
  // The command waits in the overlay until a frame consumes it, so lasting pictures have to be
  // drawn again for the next frame.
  renderer.overlay().DrawRect(r);
  EXPECT_EQ(renderer.overlay().commandCount(), 1u);
  Frame();
  EXPECT_EQ(renderer.overlay().commandCount(), 0u);
}

TEST_F(RendererTest, OpeningAUrlHeadlessOnlyLogsIt) {
  renderer.OpenURL("market://details?id=tilefall");
  EXPECT_TRUE(log.Saw("market://details?id=tilefall"));
}

TEST_F(RendererTest, FontsLoadOnceAndBadPathsStayNull) {
  EXPECT_EQ(renderer.LoadFont("/nope.ttf"), nullptr);
  // The failed path is remembered, so asking again gives null without a second log line.
  EXPECT_EQ(renderer.LoadFont("/nope.ttf"), nullptr);
  EXPECT_EQ(log.lines.size(), 1u) << "a missing font is reported once";
  engine::Font* font = renderer.DefaultFont();
  if (!font) GTEST_SKIP() << "no DejaVu font on this machine";
  EXPECT_EQ(renderer.DefaultFont(), font);
  engine::Texture atlas = renderer.FontTexture(*font);
  EXPECT_TRUE(atlas);
  // The atlas belongs to the font: a second request gives the same handle.
  EXPECT_EQ(renderer.FontTexture(*font), atlas);
}

}  // namespace

namespace {

TEST(OpenUrl, WithoutARendererTheAddressIsLogged) {
  // Declared before the engine, so it outlives it and hears its log lines throughout.
  render_test::LogWatch log;
  engine::Engine e;
  engine::OpenURL(e, "https://example.org/tilefall");
  EXPECT_TRUE(log.Saw("https://example.org/tilefall"));
}

}  // namespace
