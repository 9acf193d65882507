#pragma once
// The main window's controls that the commands reach, looked up once after
// the window has been loaded.

#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace pixvane::core {

struct Controls {
  toolkit::Window mainWindow;
  toolkit::EditBox userNameEdit;
  toolkit::Button listAlbumsButton;
  toolkit::ComboBox albumCombo;
  toolkit::Button listPicturesButton;
  toolkit::Button downloadSelectedButton;
  toolkit::Button downloadAllButton;
  toolkit::Button forumButton;
  toolkit::Button exitButton;
  toolkit::Container gridViewport;
  toolkit::Container gridPage;
  toolkit::PictureButton focusFrame;
  toolkit::Canvas cellCanvas;
  toolkit::CheckBox cellCheckBox;
  toolkit::ScrollBar gridScrollBar;
  toolkit::ProgressBar progressBar;
  toolkit::Menu selectMenu;
  toolkit::MenuItem reloadItem;
  toolkit::MenuItem reloadSeparator;
  toolkit::MenuItem stopItem;

  // Looks every control up by its name in the loaded window. The names that
  // the window lacks are added to `missing`.
  static Controls find(std::vector<std::string>& missing);
};

}  // namespace pixvane::core
