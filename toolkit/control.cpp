/*
 * Base control that keeps its place in its parent's child list, so that reattaching or destruction
 * removes exactly that entry. The text accessors do nothing by default.
 */
#include "toolkit/control.h"

namespace pixvane::toolkit {

Control::Control(ControlKind kind, std::string name, ControlRef ref)
    : kind_(kind), name_(std::move(name)), ref_(ref) {}

Control::~Control() { attachTo(nullptr); }

void Control::attachTo(Control* parent) {
  if (parent_) parent_->children_.erase(placeInParent_);
  parent_ = parent;
  // Passing nullptr only detaches.
  if (parent_) placeInParent_ = parent_->children_.insert(parent_->children_.end(), this);
}

Text Control::text(int) const { return {}; }

void Control::setText(int, std::string_view) {}

bool isContainer(ControlKind kind) {
  return kind == ControlKind::Window || kind == ControlKind::GroupBox ||
         kind == ControlKind::ShapeBox;
}

}  // namespace pixvane::toolkit
