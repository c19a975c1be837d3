#include <cstdlib>

#include "app/runners.hpp"
#include "app/session.hpp"
#include "app/stop_signals.hpp"

namespace app {

int RunHeadless(const RunOptions& options) {
  // No display and no sound card needed: SDL's dummy drivers, unless the caller chose.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  CatchStopSignals();
  auto session = Session::Start(options);
  if (!session) return 1;
  constexpr double kFrame = 1.0 / 60.0;
  while (!session->Finished() && !StopSignal()) {
    session->RunFrame(kFrame);
    session->AfterFrame();
  }
  LogStopSignal();
  session->Stop();
  return 0;
}

}  // namespace app
