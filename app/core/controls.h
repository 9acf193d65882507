#pragma once
// The main window's controls that the commands reach, looked up once after
// the window has been loaded.

#include "toolkit/toolkit.h"

namespace pixvane::core {

using toolkit::ControlRef;

struct Controls {
  ControlRef mainWindow;
  ControlRef userNameEdit;
  ControlRef listAlbumsButton;
  ControlRef albumCombo;
  ControlRef listPicturesButton;
  ControlRef downloadSelectedButton;
  ControlRef downloadAllButton;
  ControlRef forumButton;
  ControlRef exitButton;
  ControlRef gridViewport;
  ControlRef gridPage;
  ControlRef focusFrame;
  ControlRef cellCanvas;
  ControlRef cellCheckBox;
  ControlRef gridScrollBar;
  ControlRef progressBar;
  ControlRef selectMenu;
  ControlRef reloadItem;
  ControlRef reloadSeparator;

  // Looks every control up by its name in the window's layout.
  static Controls find();
};

}  // namespace pixvane::core
