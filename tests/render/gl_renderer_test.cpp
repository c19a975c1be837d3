// The GL renderer drawing for real into a hidden window on SDL's offscreen driver (EGL,
// no display needed). Skipped where no GL 3.3 context can be made.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "art/mesh.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/runtime/install_systems.hpp"
#include "engine/window/window.hpp"
#include "render_fixture.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

using engine::Color;
using engine::Vector3;

// Draws small scenes with the real renderer, reads the picture back and compares single pixels
// with the colours they should have. One hidden window serves the whole suite, while each test
// gets its own engine and renderer from SetUp. A test places its objects, calls Frame to run,
// present and copy the picture into image, then looks pixels up with At. Tests that draw on the
// overlay do Frame's steps by hand, because overlay calls have to fall between RunFrame and
// Present.
constexpr int kW = 160, kH = 120;

// Mesa's software driver keeps a few allocations from its JIT-compiled code until the
// process ends; they cannot be told apart by module, so leak checking looks away while
// GL runs here. The headless tests check the renderer's own allocations.
void IgnoreDriverLeaks(bool ignore) {
#if defined(__SANITIZE_ADDRESS__)
  // The two calls nest and must balance on one thread, so the disable in SetUpTestSuite is paired
  // with the enable in TearDownTestSuite.
  if (ignore) {
    __lsan_disable();
  } else {
    __lsan_enable();
  }
#else
  (void)ignore;
#endif
}

struct Pixel {
  int r, g, b;
};

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    IgnoreDriverLeaks(true);
    // Has to come before the window opens, since SDL picks its video driver when the video
    // subsystem starts. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window = engine::Window::Open(
        {.width = kW, .height = kH, .title = "test", .hidden = true, .samples = 0});
  }
  static void TearDownTestSuite() {
    // The window goes first, so that whatever the driver allocates while closing still falls in
    // the stretch that leak checking ignores.
    window.reset();
    IgnoreDriverLeaks(false);
  }
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test meets a null window or
    // renderer.
    if (!window) GTEST_SKIP() << "no GL 3.3 context here";
    // GL calls go to the thread's current context, so it is bound before the renderer is
    // installed.
    SDL_GL_MakeCurrent(window->handle(), window->glContext());
    engine::InstallSystems(engine,
                           {.headless = false, .systems = engine::SystemOptions::kRenderer});
    renderer = engine.GetSystem<engine::GlRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Black sky, no fog and no sun: a pixel then holds only what the test itself put there, and an
    // unlit box shows its exact colour.
    engine::RenderSettings& s = renderer->settings();
    s.fog = false;
    s.skyTop = s.skyHorizon = s.skyBottom = Color::black();
    s.sunColor = Color::black();
  }

  engine::Camera& Camera(Vector3 at, Vector3 target) {
    engine::GameObject& o = engine.CreateObject("cam");
    o.SetTag("MainCamera");
    o.transform().SetPosition(at);
    o.transform().LookAt(target);
    return o.AddComponent<engine::Camera>();
  }
  // The mesh is uploaded on the first call and its handle reused, so all boxes of a test share one
  // mesh; the batching test depends on that. Unlit is the default, so that the colour reaches the
  // picture unshaded.
  engine::MeshRenderer& Box(Vector3 at, Color color, bool unlit = true) {
    if (!box) box = renderer->AddMesh(art::mesh::Box());
    engine::GameObject& o = engine.CreateObject("box");
    o.transform().SetPosition(at);
    engine::Material m;
    m.color = color;
    m.unlit = unlit;
    return o.AddComponent<engine::MeshRenderer>(box, m);
  }
  void Frame() {
    engine.RunFrame(1.0 / 60.0);
    renderer->Present();
    image = renderer->ReadPixels();
  }
  // x from the left, y from the top of the picture.
  Pixel At(int x, int y) const {
    // Four bytes a pixel, rows from the top: At(80, 60) starts at byte (60 * 160 + 80) * 4 =
    // 38720. There is no bounds check, so x and y must lie inside an image already read back.
    size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
  }

  static std::unique_ptr<engine::Window> window;
  // Members are destroyed in reverse order, so the mesh handle and the image go before the engine.
  engine::Engine engine;
  engine::GlRenderer* renderer = nullptr;
  engine::Mesh box;
  engine::Image image;
};
std::unique_ptr<engine::Window> GlTest::window;

TEST_F(GlTest, WithoutACameraTheScreenIsTheHorizonColour) {
  renderer->settings().skyHorizon = Color::FromBytes(30, 60, 90);
  Frame();
  // The size is asserted first because At works out its offsets from image.width.
  ASSERT_EQ(image.width, kW);
  ASSERT_EQ(image.height, kH);
  for (auto [x, y] : {std::pair{0, 0}, {kW / 2, kH / 2}, {kW - 1, kH - 1}}) {
    Pixel p = At(x, y);
    EXPECT_NEAR(p.r, 30, 1);
    EXPECT_NEAR(p.b, 90, 1);
  }
}

TEST_F(GlTest, TheSkyRunsFromTheGroundColourThroughTheHorizonToTheTop) {
  engine::RenderSettings& s = renderer->settings();
  s.skyTop = Color(0, 0, 1);
  s.skyHorizon = Color(1, 1, 1);
  s.skyBottom = Color(1, 0, 0);
  // A level gaze puts the horizon at half height, with the top row looking up and the bottom row
  // down.
  Camera({0, 0, 0}, {0, 0, 10});
  Frame();
  Pixel top = At(kW / 2, 0), middle = At(kW / 2, kH / 2), bottom = At(kW / 2, kH - 1);
  // The edge rows may still hold some of the horizon's white, which adds red and blue equally, so
  // the test asks for a lead of one channel over the other and not for a pure colour.
  EXPECT_GT(top.b, top.r + 60);
  EXPECT_GT(middle.g, 230) << "white at the horizon";
  EXPECT_GT(bottom.r, bottom.b + 60);
}

// The sky fills only what no mesh covers, a lit or unlit mesh and a skinned one alike,
// and blended sprites mix over the sky as over anything else.
TEST_F(GlTest, TheSkyStaysBehindMeshesAndUnderBlendedSprites) {
  engine::RenderSettings& s = renderer->settings();
  // No object here is green, so green in a pixel is the sky showing through.
  s.skyTop = s.skyHorizon = s.skyBottom = Color(0, 1, 0);
  engine::Camera& cam = Camera({0, 0, -5}, {0, 0, 0});
  Box({1, 0, 0}, Color(0, 0, 1));
  engine::MeshData unlitBox = art::mesh::Box();
  // One entry per vertex: bone 0, and 1 for unlit. Without the unlit tag the body would depend on
  // the scene's light.
  unlitBox.bones.assign(unlitBox.vertices.size(), {0, 1});
  engine::GameObject& skinned = engine.CreateObject("skinned");
  skinned.transform().SetPosition({0, 1.2f, 0});
  auto& skin = skinned.AddComponent<engine::SkinnedMeshRenderer>();
  skin.mesh = renderer->AddMesh(unlitBox);
  // The object's own transform serves as bone 0, so the mesh appears where the object stands.
  skin.bones = {&skinned.transform()};
  skin.material.color = Color(1, 0, 0);
  // A single red pixel at alpha 128. Over the green sky it gives red 255 * 128 / 255 = 128 and
  // green 255 * 127 / 255 = 127.
  engine::Image half{1, 1, {255, 0, 0, 128}};
  engine::GameObject& o = engine.CreateObject("sprite");
  o.transform().SetPosition({-1.2f, 0, 0});
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = renderer->AddTexture(half);
  Frame();
  auto at = [&](Vector3 p) {
    // Screen points count y from the bottom and At counts from the top, hence the flip: y = 60
    // becomes row 59.
    Vector3 q = cam.WorldToScreenPoint(p);
    return At(static_cast<int>(q.x), kH - 1 - static_cast<int>(q.y));
  };
  Pixel box = at({1, 0, 0}), body = at({0, 1.2f, 0}), blend = at({-1.2f, 0, 0});
  Pixel corner = At(2, 2);
  EXPECT_GT(box.b, 240);
  EXPECT_LT(box.g, 10) << "the sky does not cover the mesh";
  EXPECT_GT(body.r, 240);
  EXPECT_LT(body.g, 10) << "nor the skinned mesh";
  EXPECT_NEAR(blend.r, 128, 4) << "half the sprite";
  EXPECT_NEAR(blend.g, 127, 4) << "over half the sky";
  EXPECT_GT(corner.g, 250);
  EXPECT_LT(corner.r + corner.b, 10);
}

TEST_F(GlTest, MeshesAppearWhereTheCameraSeesThem) {
  engine::Camera& cam = Camera({0, 0, 0}, {0, 0, 10});
  Box({2, 0, 8}, Color(1, 0, 0));
  Frame();
  int x = static_cast<int>(cam.WorldToScreenPoint({2, 0, 8}).x);
  ASSERT_GT(x, kW / 2) << "+x in the world is right of the centre";
  // The same column counted from the other edge, so x = 100 is checked against 59. A picture
  // flipped left to right would show the box there.
  Pixel right = At(x, kH / 2), mirrored = At(kW - 1 - x, kH / 2);
  EXPECT_GT(right.r, 240);
  EXPECT_LT(right.g, 10);
  EXPECT_LT(mirrored.r, 10);
}

TEST_F(GlTest, TheSideFacingTheSunIsBrighter) {
  engine::RenderSettings& s = renderer->settings();
  s.sunColor = Color::white();
  s.sunIntensity = 1;
  // Rim light off and a dim, even ambient leave the sun's direction as the only difference between
  // the two frames.
  s.rimStrength = 0;
  s.ambientSky = s.ambientGround = Color(0.1f, 0.1f, 0.1f);
  Camera({0, 0, -5}, {0, 0, 0});
  Box({0, 0, 0}, Color::white(), false);
  s.sunDirection = {0, 0, 1};  // light travels away from the camera: the face we see is lit
  Frame();
  int lit = At(kW / 2, kH / 2).g;
  s.sunDirection = {0, 0, -1};
  Frame();
  int dark = At(kW / 2, kH / 2).g;
  EXPECT_GT(lit, dark + 100);
}

TEST_F(GlTest, SpritesBlendByTheirPicturesAlpha) {
  Camera({0, 0, -2}, {0, 0, 0});
  // Two pixels side by side: red at alpha 128, then green at alpha 0.
  engine::Image half{2, 1, {255, 0, 0, 128, 0, 255, 0, 0}};
  engine::TextureOptions sharp;
  // Smoothing would mix the two neighbours, and the exact values below would no longer hold.
  sharp.smooth = false;
  sharp.mipmaps = false;
  engine::GameObject& o = engine.CreateObject("sprite");
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = renderer->AddTexture(half, sharp);
  // Two units wide, so each pixel of the picture covers one unit on its side of the centre, where
  // the two samples are taken.
  sprite.size = {2, 1};
  Frame();
  Pixel left = At(kW / 2 - 10, kH / 2), right = At(kW / 2 + 10, kH / 2);
  EXPECT_NEAR(left.r, 128, 3) << "half-transparent red over black";
  EXPECT_LT(right.g, 3) << "a transparent pixel leaves its colour out";
  sprite.sprite = {};
  Frame();
  EXPECT_LT(At(kW / 2 - 10, kH / 2).r, 3) << "no picture: nothing drawn";
}

// White pictures are kept as their alpha alone: they must draw as the full picture does,
// including when an update turns a white picture coloured or back.
TEST_F(GlTest, PicturesDrawTheirColourAndAlphaWhateverTheyAreKeptAs) {
  struct Case {
    const char* name;
    uint8_t r, g, b, a;
  };
  const Case cases[] = {
      {"opaque white", 255, 255, 255, 255}, {"half white", 255, 255, 255, 128},
      {"clear white", 255, 255, 255, 0},    {"half red", 255, 0, 0, 128},
      {"opaque grey", 128, 128, 128, 255},  {"near white", 255, 254, 255, 255},
  };
  engine::TextureOptions sharp;
  sharp.smooth = false;
  sharp.mipmaps = false;
  // One handle lives through all cases: the first adds the texture and the rest update it in
  // place. The order matters, as the step from clear white to half red is the one that turns a
  // white picture coloured.
  engine::Texture picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Image flat{2, 2, {}};
    for (int i = 0; i < 4; ++i)
      flat.rgba.insert(flat.rgba.end(), {c.r, c.g, c.b, c.a});
    if (!picture) {
      picture = renderer->AddTexture(flat, sharp);
    } else {
      ASSERT_TRUE(renderer->UpdateTexture(picture, flat));
    }
    engine.RunFrame(1.0 / 60.0);
    engine::OverlayRect r;
    r.pivot = {0, 0};
    r.size = {20, 20};
    r.texture = picture;
    renderer->overlay().DrawRect(r);
    renderer->Present();
    image = renderer->ReadPixels();
    Pixel p = At(10, kH - 10);
    // Blended over black, a channel comes out as colour times alpha: half red gives 255 * 128 /
    // 255 = 128.
    EXPECT_NEAR(p.r, c.r * c.a / 255, 2);
    EXPECT_NEAR(p.g, c.g * c.a / 255, 2);
    EXPECT_NEAR(p.b, c.b * c.a / 255, 2);
  }
}

TEST_F(GlTest, TheOverlayDrawsOnTopFromTheBottomLeftCorner) {
  Camera({0, 0, -5}, {0, 0, 0});
  Box({0, 0, 0}, Color(0, 0, 1));
  engine::OverlayRect r;
  r.pivot = {0, 0};
  r.position = {0, 0};
  r.size = {20, 10};
  r.color = Color(1, 1, 0);
  renderer->overlay().DrawRect(r);  // too early: the frame's start clears it
  Frame();
  EXPECT_LT(At(5, kH - 5).r, 10);
  engine.RunFrame(1.0 / 60.0);
  renderer->overlay().DrawRect(r);
  // Half the size is taken off, so the square spans 75 to 85 by 55 to 65 around the centre, over
  // the blue box.
  r.position = {kW / 2.0f - 5, kH / 2.0f - 5};
  r.size = {10, 10};
  renderer->overlay().DrawRect(r);
  renderer->Present();
  image = renderer->ReadPixels();
  Pixel corner = At(5, kH - 5), centre = At(kW / 2, kH / 2), top = At(5, 5);
  EXPECT_GT(corner.r, 250);
  EXPECT_GT(centre.g, 250) << "over the box";
  EXPECT_LT(top.r, 10) << "the top row of the picture is the top of the screen";
}

TEST_F(GlTest, TextDrawsItsLettersWithAnOutline) {
  engine::Font* font = renderer->DefaultFont();
  if (!font) GTEST_SKIP() << "no DejaVu font";
  engine.RunFrame(1.0 / 60.0);
  engine::TextStyle st;
  st.size = 90;
  st.color = Color(1, 1, 1);
  st.outlineWidth = 6;
  st.outlineColor = Color(1, 0, 0);
  renderer->overlay().DrawText(*font, "H", {kW / 2.0f, kH / 2.0f}, st);
  renderer->Present();
  image = renderer->ReadPixels();
  int white = 0, red = 0, lit = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Pixel p = At(x, y);
      // Green tells letter from outline, since both are strong in red. The lit count also takes in
      // the blended edge pixels.
      white += p.r > 240 && p.g > 240;
      red += p.r > 240 && p.g < 20;
      lit += p.r > 20;
      // Columns below 30 or above 130 must stay dark.
      if (x < kW / 2 - 50 || x > kW / 2 + 50) {
        EXPECT_LT(p.r, 20) << "far from the letter at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(white, 300);
  EXPECT_GT(red, 200);
  // Fewer than 9600 lit pixels, so a solid block in place of the letter fails.
  EXPECT_LT(lit, kW * kH / 2);
}

TEST_F(GlTest, SameMeshesDrawInOneCall) {
  Camera({0, 8, -8}, {0, 0, 0});
  // A 4x4 grid around the origin: i = 5 gives x = 1 - 1.5 = -0.5 and, by integer division, z =
  // -0.5.
  for (int i = 0; i < 16; ++i)
    Box({float(i % 4) - 1.5f, 0, float(i / 4) - 1.5f}, Color(0, 1, 0));
  Frame();
  EXPECT_EQ(renderer->stats().meshInstances, 16);
  EXPECT_EQ(renderer->stats().drawCalls, 2) << "the sky and one batch of boxes";
}

// Two boxes in one skinned mesh: the first follows bone 0 and is lit, the second
// follows bone 1 and is tagged unlit. With no light the lit one stays black.
TEST_F(GlTest, SkinnedMeshesFollowTheirBonesInOneCall) {
  engine::RenderSettings& s = renderer->settings();
  s.ambientSky = s.ambientGround = Color::black();
  engine::Camera& cam = Camera({0, 0, 0}, {0, 0, 10});
  engine::MeshData twoBoxes = art::mesh::Box();
  twoBoxes.bones.assign(twoBoxes.vertices.size(), {0, 0});
  art::mesh::Append(twoBoxes, art::mesh::Box());
  // resize keeps the entries already there and fills only the new ones, so the first box stays {0,
  // 0}, lit on bone 0, and the appended one gets {1, 1}.
  twoBoxes.bones.resize(twoBoxes.vertices.size(), {1, 1});
  engine::GameObject& root = engine.CreateObject("root");
  std::vector<engine::Transform*> bones;
  for (Vector3 at : {Vector3{-2, 0, 8}, Vector3{2, 0, 8}}) {
    // The order of this vector gives the bone numbers that the vertices refer to.
    bones.push_back(&engine.CreateObject("bone", &root.transform()).transform());
    bones.back()->SetPosition(at);
  }
  engine::Material m;
  m.color = Color(1, 0, 0);
  root.AddComponent<engine::SkinnedMeshRenderer>(renderer->AddMesh(twoBoxes), m, bones);
  auto screen = [&](Vector3 p) {
    Vector3 q = cam.WorldToScreenPoint(p);
    return At(static_cast<int>(q.x), kH - 1 - static_cast<int>(q.y));
  };
  Frame();
  EXPECT_EQ(renderer->stats().drawCalls, 2) << "the sky and the whole skinned mesh";
  EXPECT_GT(screen({2, 0, 8}).r, 240) << "the unlit box at bone 1";
  EXPECT_LT(screen({2, 2, 8}).r, 10) << "and nothing above it";
  EXPECT_LT(screen({-2, 0, 8}).r, 10) << "the lit box at bone 0 stays dark";
  // Only the bone moves; the mesh and its component stay untouched.
  bones[1]->SetPosition({2, 2, 8});
  Frame();
  EXPECT_GT(screen({2, 2, 8}).r, 240) << "the box moved with its bone";
  EXPECT_LT(screen({2, 0, 8}).r, 10);
}

TEST_F(GlTest, ScreenshotsAreReadablePngFiles) {
  render_test::LogWatch log;
  renderer->settings().skyHorizon = Color(0, 1, 0);
  Frame();
  // The process id keeps parallel runs apart. Nothing here creates the folder, so saving has to
  // make it.
  std::string file = (std::filesystem::temp_directory_path() /
                      ("tilefall_gl_test-" + std::to_string(getpid())) / "shot.png")
                         .string();
  ASSERT_TRUE(engine::SavePng(image, file));
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels fixes the layout whatever the file holds, so data[1] is the green of the
  // top left pixel.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  EXPECT_GT(data[1], 250);
  stbi_image_free(data);
  // No folder can be made under /proc, so this save must fail; the next one fails for having no
  // pixels.
  EXPECT_FALSE(engine::SavePng(image, "/proc/tilefall/shot.png"));
  EXPECT_FALSE(engine::SavePng({}, file));
  EXPECT_TRUE(log.Saw("screenshot"));
}

}  // namespace
