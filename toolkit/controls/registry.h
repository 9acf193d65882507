#pragma once
// Every control of the main window, clones included, by reference and by
// layout name. Window thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "toolkit/controls/control.h"

namespace pixvane::toolkit {

class Registry {
 public:
  // A reference no control has had before.
  ControlRef reserveRef();
  // Takes `control` and links it under `parent` (none for roots).
  Control& add(std::unique_ptr<Control> control, Control* parent);
  // Room for `count` controls more than there are now.
  void reserve(std::size_t count) { controls_.reserve(controls_.size() + count); }
  Control* find(ControlRef ref) const;
  template <class T>
  T* findAs(ControlRef ref) const {
    return dynamic_cast<T*>(find(ref));
  }
  void nameControl(const std::string& name, ControlRef ref);
  ControlRef findByName(std::string_view name) const;

  // Destroys `control` with everything under it, deepest first.
  void destroy(Control& control);
  void destroyAll();

  Control* mainWindow() const { return mainWindow_; }
  void setMainWindow(Control* window) { mainWindow_ = window; }

 private:
  std::uint32_t lastId_ = 0;
  std::unordered_map<std::uint32_t, std::unique_ptr<Control>> controls_;
  std::unordered_map<std::string, ControlRef> names_;
  Control* mainWindow_ = nullptr;
};

Registry& registry();

}  // namespace pixvane::toolkit
