#pragma once
// Whether the internet can be reached, by carrier data or by a local network.
namespace game {

class InternetStatus {
 public:
  static bool CheckInternetConnection();
};

}  // namespace game
