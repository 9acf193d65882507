/*
 * Turns a layout description into a control. Menu kinds become data-only MenuControl objects that
 * need no parent widget. Every other kind is built inside its parent's container widget and then
 * given the position, size, enabled state and visibility the description holds. makeControl picks
 * the concrete class by kind, and createControl adds the parent check, item placement and the
 * shared properties.
 */
#include "toolkit/controls/control_factory.h"

#include "platform/encoding.h"
#include "toolkit/controls/caption_control.h"
#include "toolkit/controls/combo_control.h"
#include "toolkit/controls/container_control.h"
#include "toolkit/controls/edit_control.h"
#include "toolkit/controls/menu_control.h"
#include "toolkit/controls/picture_button_control.h"
#include "toolkit/controls/progress_control.h"
#include "toolkit/controls/properties.h"
#include "toolkit/controls/scroll_control.h"
#include "toolkit/items/canvas_item.h"
#include "toolkit/items/check_box_item.h"
#include "toolkit/runtime/qt_values.h"

namespace pixvane::toolkit {
namespace {

// Maps each kind to its class; Window, menu kinds and any unlisted kind yield null. Canvas and
// CheckBox are items and take no parent widget.
std::unique_ptr<Control> makeControl(const ControlDescription& description, ControlRef ref,
                                     QWidget* parent) {
  // Converted once here, although ComboBox, PictureButton, VScrollBar, ProgressBar, Canvas and
  // CheckBox do not use this QString.
  const QString caption = qtStringFromUtf8(description.caption);
  switch (description.kind) {
    case ControlKind::GroupBox:
    case ControlKind::ShapeBox:
      return std::make_unique<ContainerControl>(description.kind, description.name, ref, caption,
                                                parent);
    case ControlKind::Label:
    case ControlKind::Button:
      return std::make_unique<CaptionControl>(description.kind, description.name, ref, caption,
                                              parent);
    case ControlKind::EditBox:
      return std::make_unique<EditControl>(description.name, ref, caption, parent);
    case ControlKind::ComboBox:
      return std::make_unique<ComboControl>(description.name, ref, parent);
    case ControlKind::PictureButton:
      return std::make_unique<PictureButtonControl>(description.name, ref, description.pictures,
                                                    parent);
    case ControlKind::VScrollBar:
      return std::make_unique<ScrollControl>(description.name, ref, parent);
    case ControlKind::ProgressBar:
      return std::make_unique<ProgressControl>(description.name, ref, parent);
    case ControlKind::Canvas:
      return std::make_unique<CanvasItem>(description.name, ref);
    case ControlKind::CheckBox:
      // The check box keeps its caption as platform text, not as a QString.
      return std::make_unique<CheckBoxItem>(description.name, ref,
                                            platform::textFromUtf8(description.caption));
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<Control> createControl(const ControlDescription& description, ControlRef ref,
                                       Control* parent) {
  // Menu kinds are checked before the parent, so a top menu item can be made with a null parent.
  if (description.kind == ControlKind::Menu || description.kind == ControlKind::MenuItem ||
      description.kind == ControlKind::MenuSeparator) {
    return std::make_unique<MenuControl>(description.kind, description.name, ref,
                                         qtStringFromUtf8(description.caption), description.visible,
                                         description.enabled);
  }
  QWidget* parentWidget = parent ? parent->containerWidget() : nullptr;
  // A null parent, or one whose containerWidget is null because it is not a container, gives no
  // control.
  if (!parentWidget) return nullptr;
  auto control = makeControl(description, ref, parentWidget);
  if (!control) return nullptr;
  // Widgets are made inside their parent; items join its layer.
  if (dynamic_cast<ItemControl*>(control.get())) control->moveInto(*parent);
  // Geometry comes first, then state; kDisabled takes the inverse of description.enabled, so
  // enabled=true writes 0.
  control->setNumber(prop::kLeft, description.left);
  control->setNumber(prop::kTop, description.top);
  control->setNumber(prop::kWidth, description.width);
  control->setNumber(prop::kHeight, description.height);
  control->setNumber(prop::kDisabled, description.enabled ? 0 : 1);
  control->setNumber(prop::kVisible, description.visible ? 1 : 0);
  return control;
}

}  // namespace pixvane::toolkit
