#pragma once
// The cash counter: a text that shows the stored cash, refreshed when it is enabled and
// whenever a reward or a charge asks.
#include "engine/core/component.hpp"

namespace engine::ui {
class Text;
}

namespace game {

class TotalCash : public engine::Component {
 public:
  engine::ui::Text* textCash = nullptr;

  void OnEnable() override { CalculatorCash(); }
  void CalculatorCash();
};

}  // namespace game
