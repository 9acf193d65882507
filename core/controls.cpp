/*
 * Fills a Controls record by looking up each control in the loaded window by name, collecting the
 * names it cannot find so the caller can report them together.
 */
#include "core/controls.h"

#include "core/control_names.h"

namespace pixvane::core {

Controls Controls::find(std::vector<std::string>& missing) {
  // The generic lambda builds each field's own handle type from the toolkit's lookup; an empty
  // handle appends the name, so `missing` accumulates rather than being cleared.
  auto find = [&missing]<typename Kind>(const char* controlName, Kind& handle) {
    handle = Kind(toolkit::findControl(controlName));
    if (!handle) missing.emplace_back(controlName);
  };
  // Lookups run in field order, so missing names come out in this order.
  Controls c;
  find(name::kMainWindow, c.mainWindow);
  find(name::kUserNameEdit, c.userNameEdit);
  find(name::kListAlbumsButton, c.listAlbumsButton);
  find(name::kAlbumCombo, c.albumCombo);
  find(name::kListPicturesButton, c.listPicturesButton);
  find(name::kDownloadSelectedButton, c.downloadSelectedButton);
  find(name::kDownloadAllButton, c.downloadAllButton);
  find(name::kForumButton, c.forumButton);
  find(name::kExitButton, c.exitButton);
  find(name::kGridViewport, c.gridViewport);
  find(name::kGridPage, c.gridPage);
  find(name::kFocusFrame, c.focusFrame);
  find(name::kCellCanvas, c.cellCanvas);
  find(name::kCellCheckBox, c.cellCheckBox);
  find(name::kGridScrollBar, c.gridScrollBar);
  find(name::kProgressBar, c.progressBar);
  find(name::kSelectMenu, c.selectMenu);
  find(name::kReloadItem, c.reloadItem);
  find(name::kReloadSeparator, c.reloadSeparator);
  find(name::kStopItem, c.stopItem);
  return c;
}

}  // namespace pixvane::core
