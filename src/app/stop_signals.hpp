#pragma once
// SIGTERM, SIGINT and SIGHUP ask a run to stop as a closed window does. The handler only
// sets a flag; the runners read it each frame and stop the session the ordinary way.
namespace app {

// Installs the handler for the three signals (again after SDL has put in its own).
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
// Says in the log which signal asked the run to stop, if one did.
void LogStopSignal();

}  // namespace app
