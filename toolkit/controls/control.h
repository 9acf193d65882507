#pragma once
// One control of the main window as the toolkit keeps it: a real widget, a
// light item painted by its container, or a menu entry. Window thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/controls/intrusive_list.h"
#include "toolkit/toolkit.h"

class QWidget;

namespace pixvane::toolkit {

class ItemLayer;

class Control {
  ListLinks<Control> siblings_;  // its place among its parent's children

 public:
  using Children = IntrusiveList<Control, &Control::siblings_>;

  Control(ControlKind kind, std::string name, ControlRef ref);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  ControlRef ref() const { return ref_; }
  // The control whose handlers this one raises: itself, or for a clone the
  // control the first template was.
  ControlRef handlerOwner() const { return handlerOwner_ ? handlerOwner_ : ref_; }
  void setHandlerOwner(ControlRef owner) { handlerOwner_ = owner; }

  Control* parent() const { return parent_; }
  // In the order they came under this control.
  const Children& children() const { return children_; }
  // Links this control under `parent` in the tree (the widget or item moves
  // with moveInto).
  void attachTo(Control* parent);

  // Properties by number. A number the kind does not have is the caller's
  // mistake: a debug build reports it and stops; a release build reads 0
  // and ignores the write.
  virtual std::int64_t number(int property) const = 0;
  virtual void setNumber(int property, std::int64_t value) = 0;
  virtual Text text(int property) const;
  virtual void setText(int property, std::string_view value);

  void reportMissingProperty(int property) const;

  // A new control of the same kind with this one's properties under the
  // same parent, named by `ref`; nothing for kinds that cannot be cloned. The
  // caller registers it and then stacks it with placeUnder.
  virtual std::unique_ptr<Control> makeClone(ControlRef ref) const = 0;
  // Stacks this control right under `above`, a sibling.
  virtual void placeUnder(Control& above) = 0;

  // Containers: the widget that holds children and the layer of light items
  // painted on it. Nothing for other kinds.
  virtual QWidget* containerWidget() const { return nullptr; }
  virtual ItemLayer* itemLayer() const { return nullptr; }
  // Moves this control into `container`'s client area, keeping left and top.
  virtual void moveInto(Control& container) = 0;
  // The widget that shows this control, if it is one.
  virtual QWidget* widget() const { return nullptr; }

 private:
  ControlKind kind_;
  std::string name_;
  ControlRef ref_;
  ControlRef handlerOwner_;
  Control* parent_ = nullptr;
  Children children_;
};

// The kinds that hold other controls in their client area.
bool isContainer(ControlKind kind);

}  // namespace pixvane::toolkit
