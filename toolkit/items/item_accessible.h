#pragma once
// How assistive technology sees light items and the containers that paint
// them: each item is an accessible child of its container, with its role,
// name, place and (for check boxes) checked state and toggle action.

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

#include "toolkit/controls/control.h"

namespace pixvane::toolkit {

class ItemControl;
class ItemLayer;

class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit ItemAccessible(ItemControl& item) : item_(item) {}
  const ItemControl& item() const { return item_; }

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  ItemControl& item_;
};

// A container widget, whose children (widgets and items alike) are read in
// the order they came under it: the layout's order, and a grid's cells in
// their numbers' order. Stacking, which puts each clone under its template,
// only decides what the pointer hits.
class HostAccessible : public QAccessibleWidget {
 public:
  HostAccessible(QWidget* host, ItemLayer& layer, QAccessible::Role role);

  QString text(QAccessible::Text kind) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  int widgetChildCount() const { return QAccessibleWidget::childCount(); }
  // The controls under the host, in the order they came under it.
  const Control::Children& controls() const;

  ItemLayer& layer_;
};

// Makes Qt use HostAccessible for every container widget.
void installItemAccessibility();

// Whether assistive technology listens (or a test in its place).
bool assistiveTechnologyListens();
// Tells it of `event`.
void tellAssistiveTechnology(QAccessibleEvent& event);

}  // namespace pixvane::toolkit
