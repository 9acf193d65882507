/*
 * Base behaviour shared by every control: unlinking from its parent's child list on destruction,
 * moving between parents' lists, and text accessors that only report a property the kind lacks.
 */
#include "toolkit/controls/control.h"

#include <cstdio>
#include <cstdlib>

namespace pixvane::toolkit {

Control::Control(ControlKind kind, std::string name, ControlRef ref)
    : kind_(kind), name_(std::move(name)), ref_(ref) {}

// Unlinks from the parent so the parent's child list never keeps a pointer to a destroyed control.
Control::~Control() { attachTo(nullptr); }

void Control::attachTo(Control* parent) {
  // The old list is left before parent_ changes, so reattaching to the same parent moves this
  // control to the end of that parent's children.
  if (parent_) parent_->children_.remove(*this);
  parent_ = parent;
  if (parent_) parent_->children_.insert(*this, nullptr);
}

Text Control::text(int property) const {
  reportMissingProperty(property);
  return {};
}

void Control::setText(int property, std::string_view) { reportMissingProperty(property); }

// Debug builds print the control's name, kind number and the property, then abort; release builds
// return, so callers fall through to 0 or empty text.
void Control::reportMissingProperty([[maybe_unused]] int property) const {
#ifndef NDEBUG
  std::fprintf(stderr, "pixvane: control \"%s\" (kind %d) has no property %d\n", name_.c_str(),
               static_cast<int>(kind_), property);
  std::abort();
#endif
}

bool isContainer(ControlKind kind) {
  return kind == ControlKind::Window || kind == ControlKind::GroupBox ||
         kind == ControlKind::ShapeBox;
}

}  // namespace pixvane::toolkit
