// The shop in a real window (run under xvfb-run): the Rare tab with owned, locked and
// awaiting cells while the character previews an awaiting skin, and the Epic tab with a
// newly chosen skin on. Saves shop_button_main.png (the shop button on the main screen),
// shop_rare_preview.png and shop_epic.png.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/session.hpp"
#include "engine/input/input.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/state/manager_data.hpp"

namespace {

namespace fs = std::filesystem;
using TypePlayer = game::PlayerPrefsManager::TypePlayer;
using Status = game::PlayerPrefsManager::Status;
constexpr int kW = 540, kH = 960;
constexpr double kFrame = 1.0 / 60.0;

class ShopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("tilefall shop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW,
                              kH, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    dir = fs::temp_directory_path() / ("tilefall_shop_window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    app::RunOptions options;
    options.dataDir = dir;
    options.seed = 12;
    options.level = 2;
    options.tapAt = -1;
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    renderer = session->engine().GetSystem<engine::GlRenderer>();
    ASSERT_NE(renderer, nullptr) << "drawn through GL";
  }
  void TearDown() override {
    session.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    fs::remove_all(dir);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      session->engine().RunFrame(kFrame);
      session->AfterFrame();
      renderer->Present();
      SDL_GL_SwapWindow(window);
    }
  }
  // Saves the frame and checks it is a picture: many colours, not one flat fill.
  void Shot(const std::string& name) {
    session->engine().RunFrame(kFrame);
    renderer->Present();
    engine::Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, kW);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
      colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 500u) << name;
    const char* shots = std::getenv("SHOP_SHOT_DIR");
    std::string path = (shots ? fs::path(shots) : fs::temp_directory_path()) / name;
    EXPECT_TRUE(engine::SavePng(image, path)) << path;
  }
  engine::GameObject* Lookup(const std::string& name) {
    for (const auto& o : session->engine().objects()) {
      if (o->name() == name) return o.get();
    }
    return nullptr;
  }
  void Tap(const std::string& name) {
    engine::GameObject* o = Lookup(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name;
    engine::Vector2 at = o->GetComponent<engine::ui::RectTransform>()->worldRect().center();
    auto* input = engine::Input::Of(session->engine());
    input->PushPointer(engine::PointerEvent::Phase::Down, at);
    Run(kFrame * 3);
    input->PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(kFrame);
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  fs::path dir;
  std::unique_ptr<app::Session> session;
  engine::GlRenderer* renderer = nullptr;
};

TEST_F(ShopWindow, TwoTabsWithOwnedLockedAndAwaitingCellsAndThePreview) {
  Run(1.5);
  ASSERT_TRUE(Lookup("ButtonShop") && Lookup("ButtonShop")->activeInHierarchy());
  using game::ManagerData;
  ManagerData::RemoveAds(1);
  ManagerData::TotalCash(1350);
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 3, Status::Unlocked, 3);
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 5, Status::NewItem, 5);
  ManagerData::SetPlayerStatus(TypePlayer::Epic, 2, Status::Unlocked, 2);
  ManagerData::SetPlayerStatus(TypePlayer::Epic, 4, Status::Unlocked, 4);
  ManagerData::SetPlayerStatus(TypePlayer::Epic, 6, Status::NewItem, 6);
  Shot("shop_button_main.png");
  Tap("ButtonShop");
  Run(1.0);
  ASSERT_TRUE(game::ShopController::instance);
  Tap("CellRare5");
  Run(0.8);
  Shot("shop_rare_preview.png");
  Tap("TabEpic");
  Run(0.8);
  Tap("CellEpic4");
  Run(0.8);
  Shot("shop_epic.png");
}

}  // namespace
