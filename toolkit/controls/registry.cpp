#include "toolkit/controls/registry.h"

#include <vector>

namespace pixvane::toolkit {

ControlRef Registry::reserveRef() {
  ++lastId_;
  if (lastId_ == 0) ++lastId_;
  return ControlRef{lastId_};
}

Control& Registry::add(std::unique_ptr<Control> control, Control* parent) {
  Control& added = *control;
  added.attachTo(parent);
  controls_[added.ref().id] = std::move(control);
  return added;
}

Control* Registry::find(ControlRef ref) const {
  const auto found = controls_.find(ref.id);
  return found == controls_.end() ? nullptr : found->second.get();
}

void Registry::nameControl(const std::string& name, ControlRef ref) { names_[name] = ref; }

ControlRef Registry::findByName(std::string_view name) const {
  const auto found = names_.find(std::string(name));
  return found == names_.end() ? ControlRef{} : found->second;
}

void Registry::destroy(Control& control) {
  while (!control.children().empty()) destroy(*control.children().back());
  if (&control == mainWindow_) mainWindow_ = nullptr;
  const auto named = names_.find(control.name());
  if (named != names_.end() && named->second == control.ref()) names_.erase(named);
  controls_.erase(control.ref().id);
}

void Registry::destroyAll() {
  std::vector<Control*> roots;
  for (const auto& [id, control] : controls_) {
    if (!control->parent()) roots.push_back(control.get());
  }
  for (Control* root : roots) destroy(*root);
}

Registry& registry() {
  // Never destroyed: widgets must not outlive the application object at exit.
  static auto* instance = new Registry;
  return *instance;
}

}  // namespace pixvane::toolkit
