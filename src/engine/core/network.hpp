#pragma once
// Whether this machine can reach a network: some interface other than loopback is up
// and has an address. The answer is asked of the OS at most once a second. Main thread.
namespace engine::network {

bool IsReachable();
// Asks the OS now, without the cache.
bool CheckInterfaces();
// Drops the cached answer, so the next IsReachable asks the OS (after a network change).
void ForgetAnswer();

}  // namespace engine::network
