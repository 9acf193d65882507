/*
 * Fills a Controls record by looking up each control by its layout name with toolkit::findControl,
 * once the window has been loaded.
 */
#include "app/core/controls.h"

namespace pixvane::core {

Controls Controls::find() {
  using toolkit::findControl;
  // Designated initialisers must follow the member order in controls.h, so a new control goes in
  // the same position in both lists.
  return Controls{
      .mainWindow = findControl("MainWindow"),
      .userNameEdit = findControl("UserNameEdit"),
      .listAlbumsButton = findControl("ListAlbumsButton"),
      .albumCombo = findControl("AlbumCombo"),
      .listPicturesButton = findControl("ListPicturesButton"),
      .downloadSelectedButton = findControl("DownloadSelectedButton"),
      .downloadAllButton = findControl("DownloadAllButton"),
      .forumButton = findControl("ForumButton"),
      .exitButton = findControl("ExitButton"),
      .gridViewport = findControl("GridViewport"),
      .gridPage = findControl("GridPage"),
      .focusFrame = findControl("FocusFrame"),
      .cellCanvas = findControl("CellCanvas"),
      .cellCheckBox = findControl("CellCheckBox"),
      .gridScrollBar = findControl("GridScrollBar"),
      .progressBar = findControl("ProgressBar"),
      .selectMenu = findControl("SelectMenu"),
      .reloadItem = findControl("ReloadItem"),
      .reloadSeparator = findControl("ReloadSeparator"),
  };
}

}  // namespace pixvane::core
