#include <cstdlib>

#include "app/runners.hpp"
#include "app/session.hpp"

namespace app {

int RunHeadless(const RunOptions& options) {
  // No display and no sound card needed: SDL's dummy drivers, unless the caller chose.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto session = Session::Start(options);
  if (!session) return 1;
  constexpr double kFrame = 1.0 / 60.0;
  while (!session->Finished()) {
    session->engine().clock().Advance(kFrame);
    session->engine().RunFrame(kFrame);
    session->AfterFrame();
  }
  session->Stop();
  return 0;
}

}  // namespace app
