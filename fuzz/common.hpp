#pragma once
// What every fuzz target shares: the game's log kept off stderr, and a broken promise
// reported as a crash that names it.

// Prints "broken: <rule>" and stops the run as a crash.
[[noreturn]] void Broken(const char* rule);
