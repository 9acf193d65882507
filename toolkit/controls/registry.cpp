/*
 * Holds the controls in a table of fixed-size blocks, indexed by the high bits of the id, plus a
 * map from layout name to reference. reserveRef hands out ids from a single counter, so controls
 * made one after another share a block. add puts the owned control in its block's slot. destroy
 * removes a whole subtree and drops each control's name entry, and it frees a block once the
 * block's count of used slots falls to zero. destroyAll first collects the parentless controls and
 * only then destroys them.
 */
#include "toolkit/controls/registry.h"

#include <vector>

namespace pixvane::toolkit {

ControlRef Registry::reserveRef() {
  ++lastId_;
  // The counter skips 0 when it wraps past its largest value.
  if (lastId_ == 0) ++lastId_;
  return ControlRef{lastId_};
}

Control& Registry::add(std::unique_ptr<Control> control, Control* parent) {
  // The reference is taken before the pointer moves into its slot; the object it names stays where
  // it is.
  Control& added = *control;
  added.attachTo(parent);
  const std::uint32_t id = added.ref().id;
  // The high bits choose the block and the low twelve bits choose the place in it: id 5000 goes to
  // block 1, place 904.
  const std::size_t block = id >> kBlockBits;
  if (blocks_.size() <= block) blocks_.resize(block + 1);
  if (!blocks_[block]) blocks_[block] = std::make_unique<Block>();
  ++blocks_[block]->used;
  *slot(id) = std::move(control);
  return added;
}

std::unique_ptr<Control>* Registry::slot(std::uint32_t id) const {
  const std::size_t block = id >> kBlockBits;
  if (block >= blocks_.size() || !blocks_[block]) return nullptr;
  return &blocks_[block]->controls[id & kPlaceMask];
}

Control* Registry::find(ControlRef ref) const {
  const std::unique_ptr<Control>* found = slot(ref.id);
  return found ? found->get() : nullptr;
}

void Registry::nameControl(const std::string& name, ControlRef ref) { names_[name] = ref; }

ControlRef Registry::findByName(std::string_view name) const {
  const auto found = names_.find(std::string(name));
  return found == names_.end() ? ControlRef{} : found->second;
}

// Each pass destroys the current last child, and the recursion removes grandchildren before their
// parent.
void Registry::destroy(Control& control) {
  while (Control* child = control.children().last()) destroy(*child);
  if (&control == mainWindow_) mainWindow_ = nullptr;
  const auto named = names_.find(control.name());
  // The entry is erased only while it still names this control, so a later control given the same
  // name keeps its entry.
  if (named != names_.end() && named->second == control.ref()) names_.erase(named);
  const std::uint32_t id = control.ref().id;
  std::unique_ptr<Control>* found = slot(id);
  if (!found || !*found) return;
  found->reset();
  std::unique_ptr<Block>& block = blocks_[id >> kBlockBits];
  // A block whose last control has gone is freed, and its place in blocks_ becomes empty.
  if (--block->used == 0) block.reset();
}

void Registry::destroyAll() {
  std::vector<Control*> roots;
  for (const auto& block : blocks_) {
    if (!block) continue;
    for (const auto& control : block->controls) {
      // Roots are gathered first because destroy resets slots and may free the blocks this loop
      // walks.
      if (control && !control->parent()) roots.push_back(control.get());
    }
  }
  for (Control* root : roots) destroy(*root);
}

Registry& registry() {
  // Never destroyed: widgets must not outlive the application object at exit.
  static auto* instance = new Registry;
  return *instance;
}

}  // namespace pixvane::toolkit
