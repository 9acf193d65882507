#pragma once
// Every control of the main window, clones included, by reference and by
// layout name. Window thread only.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/controls/control.h"

namespace pixvane::toolkit {

class Registry {
 public:
  // A reference no control has had before.
  ControlRef reserveRef();
  // Takes `control` and links it under `parent` (none for roots).
  Control& add(std::unique_ptr<Control> control, Control* parent);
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
  // Controls by id in blocks of consecutive ids, a block freed when its last
  // control goes: a grid's cells cost a pointer each, and a replaced grid
  // leaves nothing behind. A hash table took five times that.
  static constexpr std::uint32_t kBlockBits = 12;
  static constexpr std::uint32_t kPlaceMask = (1U << kBlockBits) - 1;
  struct Block {
    std::array<std::unique_ptr<Control>, std::size_t{1} << kBlockBits> controls;
    std::size_t used = 0;
  };
  // Where the control with `id` lies; nothing when its block does not exist.
  std::unique_ptr<Control>* slot(std::uint32_t id) const;

  std::uint32_t lastId_ = 0;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::unordered_map<std::string, ControlRef> names_;
  Control* mainWindow_ = nullptr;
};

Registry& registry();

}  // namespace pixvane::toolkit
