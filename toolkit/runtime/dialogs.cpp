// Modal dialogs and the popup menu: real ones, or a test's responder.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <algorithm>
#include <vector>

#include "toolkit/controls/menu_control.h"
#include "toolkit/controls/registry.h"
#include "toolkit/items/item_control.h"
#include "toolkit/runtime/events.h"
#include "toolkit/runtime/qt_values.h"
#include "toolkit/runtime/seam.h"

namespace pixvane::toolkit {
namespace {

constexpr QPoint kMenuOffset{3, 3};

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Dialogs belong to the window the person is working in.
QWidget* dialogParent() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  const Control* window = registry().mainWindow();
  return window ? window->widget() : nullptr;
}

// Where the folder dialog opens: the desktop folder (as xdg-user-dirs names
// it), the home folder where there is none.
QString startFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

std::vector<const MenuControl*> shownItems(const Control& menu) {
  std::vector<const MenuControl*> items;
  for (const Control* child : menu.children()) {
    const auto* item = dynamic_cast<const MenuControl*>(child);
    if (item && item->visible()) items.push_back(item);
  }
  return items;
}

// Pops up a real menu at `at`; the chosen entry, if any.
ControlRef chooseFromMenu(const std::vector<const MenuControl*>& items, QPoint at) {
  QMenu menu(dialogParent());
  std::vector<std::pair<const QAction*, ControlRef>> actions;
  for (const MenuControl* item : items) {
    if (item->kind() == ControlKind::MenuSeparator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(item->caption());
    action->setEnabled(item->enabled());
    actions.emplace_back(action, item->ref());
  }
  const QAction* chosen = menu.exec(at);
  for (const auto& [action, ref] : actions) {
    if (action == chosen) return ref;
  }
  return {};
}

// The centre of `anchor` on the screen; the pointer's place when it is not shown.
QPoint centreOf(ControlRef anchor) {
  const Control* control = registry().find(anchor);
  if (const auto* item = dynamic_cast<const ItemControl*>(control)) {
    if (item->layer()) return item->globalRect().center();
  } else if (const QWidget* widget = control ? control->widget() : nullptr) {
    return widget->mapToGlobal(widget->rect().center());
  }
  return QCursor::pos();
}

// Shows the menu's shown items at `at` (or asks the test's responder); a
// chosen item's Selected handler runs once the menu has closed.
void popUpMenu(ControlRef menuRef, QPoint at) {
  const Control* top = registry().find(menuRef);
  if (!top || top->kind() != ControlKind::Menu) return;
  const std::vector<const MenuControl*> items = shownItems(*top);
  ControlRef chosen;
  if (const auto& answer = installedResponder().menu) {
    std::vector<ControlRef> refs;
    refs.reserve(items.size());
    for (const MenuControl* item : items) refs.push_back(item->ref());
    chosen = answer(refs);
    // Only an entry that was shown, enabled and is not a separator counts.
    const bool offered = std::any_of(items.begin(), items.end(), [chosen](const MenuControl* item) {
      return item->ref() == chosen && item->kind() == ControlKind::MenuItem && item->enabled();
    });
    if (!offered) chosen = {};
  } else {
    chosen = chooseFromMenu(items, at);
  }
  // The menu is gone; the item may have gone with an unloaded window too.
  if (chosen && registry().find(chosen)) raiseEvent({EventKind::Selected, chosen});
}

// Adds a button for each caption, in order, and returns them in that order.
std::vector<QPushButton*> addButtons(QMessageBox& box, const std::vector<Text>& captions) {
  std::vector<QPushButton*> buttons;
  buttons.reserve(captions.size());
  for (const Text& caption : captions) {
    buttons.push_back(box.addButton(qtString(caption), QMessageBox::AcceptRole));
  }
  return buttons;
}

// The index of `wanted` in `among`, or -1.
template <typename T, typename Wanted>
int indexOf(const std::vector<T>& among, const Wanted& wanted) {
  const auto found = std::find(among.begin(), among.end(), wanted);
  return found == among.end() ? -1 : static_cast<int>(found - among.begin());
}

}  // namespace

void messageBox(std::string_view text, Icon icon, std::string_view caption) {
  messageBox(text, icon, caption, {}, {});
}

int messageBox(std::string_view text, Icon icon, std::string_view caption, std::string_view details,
               const std::vector<Text>& offers) {
  if (const auto& answer = installedResponder().message) {
    return indexOf(offers, answer({Text(text), icon, Text(caption), Text(details), offers, {}}));
  }
  QMessageBox box(qtIcon(icon), qtString(caption), qtString(text), QMessageBox::Ok, dialogParent());
  box.setDefaultButton(QMessageBox::Ok);
  // Esc closes the box as OK does, also beside the offers, which Qt would
  // otherwise leave it without.
  box.setEscapeButton(QMessageBox::Ok);
  const std::vector<QPushButton*> offered = addButtons(box, offers);
  if (!details.empty()) {
    box.setDetailedText(qtString(details));
    // Read-only text selects with the mouse alone; the keys should too.
    for (QTextEdit* edit : box.findChildren<QTextEdit*>()) {
      edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
  }
  box.exec();
  return indexOf(offered, box.clickedButton());
}

int askQuestion(std::string_view text, std::string_view caption, const std::vector<Text>& answers,
                int safeAnswer) {
  if (answers.empty()) return -1;
  const auto safe =
      static_cast<std::size_t>(std::clamp(safeAnswer, 0, static_cast<int>(answers.size()) - 1));
  if (const auto& answer = installedResponder().message) {
    const int chosen = indexOf(
        answers, answer({Text(text), Icon::Question, Text(caption), {}, answers, answers[safe]}));
    return chosen < 0 ? static_cast<int>(safe) : chosen;
  }
  QMessageBox box(QMessageBox::Question, qtString(caption), qtString(text), QMessageBox::NoButton,
                  dialogParent());
  const std::vector<QPushButton*> buttons = addButtons(box, answers);
  box.setDefaultButton(buttons[safe]);
  box.setEscapeButton(buttons[safe]);
  box.exec();
  const int chosen = indexOf(buttons, box.clickedButton());
  return chosen < 0 ? static_cast<int>(safe) : chosen;
}

Text browseForFolder(std::string_view title) {
  if (const auto& answer = installedResponder().folder) return answer(Text(title));
  const QString folder = QFileDialog::getExistingDirectory(
      dialogParent(), qtString(title), startFolder(), QFileDialog::ShowDirsOnly);
  return textFromQt(folder);
}

void Menu::popup() const { popUpMenu(ref(), QCursor::pos() + kMenuOffset); }

void Menu::popupAt(const Handle& anchor) const { popUpMenu(ref(), centreOf(anchor.ref())); }

}  // namespace pixvane::toolkit
