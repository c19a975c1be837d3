#pragma once
// Panels of the developer overlay. A tool registers a callback that lays out its panel
// with the widgets below each time the overlay draws (only in the window, while the
// overlay is open); the widgets return true when the user changed or pressed them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class DevUi {
 public:
  virtual void Text(std::string_view text) = 0;
  virtual bool Button(std::string_view label) = 0;
  virtual bool Checkbox(std::string_view label, bool& value) = 0;
  virtual bool InputInt(std::string_view label, int& value) = 0;
  virtual bool InputText(std::string_view label, std::string& value) = 0;
  virtual bool SliderFloat(std::string_view label, float& value, float min, float max) = 0;
  virtual void SameLine() = 0;
  virtual void Separator() = 0;

 protected:
  ~DevUi() = default;
};

using DevPanel = std::function<void(DevUi&)>;

class DevPanels {
 public:
  struct Entry {
    uint64_t id;
    std::string title;
    DevPanel draw;
  };

  ListenerHandle Add(std::string title, DevPanel panel) {
    if (!panel) {
      Log("developer panel \"", title, "\" has nothing to draw: not added");
      return {};
    }
    entries_.push_back({++lastId_, std::move(title), std::move(panel)});
    return {lastId_};
  }
  bool Remove(ListenerHandle handle) {
    return std::erase_if(entries_, [&](const Entry& e) { return e.id == handle.id; }) > 0;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  uint64_t lastId_ = 0;
};

}  // namespace engine::ui
