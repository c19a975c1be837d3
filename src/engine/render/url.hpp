#pragma once
// Opening a web page or store link in the system's browser. Headless runs (and runs
// without a renderer) only log the address.
#include <string_view>

namespace engine {

class Engine;

void OpenURL(const Engine& engine, std::string_view url);

}  // namespace engine
