/*
 * Describes the main window as data: windowControls returns one row per control, giving its kind,
 * caption, place, parent, visibility, enabled state and pictures, and tabOrder names the controls
 * that Tab visits. The rows come from the namespace of control names shared with the rest of the
 * program. The cell canvas and cell check box rows are hidden templates that the grid clones once
 * for each picture.
 */
#include "app/window_layout.h"

#include "app/frame_picture.h"
#include "core/control_names.h"

namespace pixvane::app {

// The grid rows follow the grid's geometry. The viewport is 541 high, which is the viewport height
// the grid uses. The scroll bar stands at left 837, just right of the 835-wide viewport. The cell
// check box sits at top 156, which is the canvas top 13 plus the canvas height 143. The focus
// frame's 162 by 175 equals the canvas's 150 by 143 plus the check box's 20, with a 6-pixel border
// on each side.
std::vector<toolkit::ControlDescription> windowControls() {
  using enum toolkit::ControlKind;
  using namespace core::name;
  // These names let each row's last columns read as shown or hidden and enabled or disabled,
  // rather than as bare true and false.
  constexpr bool kShown = true, kHidden = false, kEnabled = true, kDisabled = false;
  // Only the focus frame's row takes these pictures; every other row has none.
  const std::vector<platform::Bytes> framePictures{
      framePicture({242, 193, 209}),  // normal
      framePicture({223, 242, 193}),  // pointer resting on it
      framePicture({241, 249, 228}),  // pressed
  };
  // clang-format off
  // name                     kind           caption                   left  top  width height parent         shown    enabled   pictures
  return {
      {kMainWindow,             Window,        kWindowTitle,               50,  50, 886, 656, "",             kShown,  kEnabled,  {}},
      {kGroupFrame,             GroupBox,      "",                         -4, -11, 886, 658, kMainWindow,    kShown,  kEnabled,  {}},
      {kUserNameLabel,          Label,         "输入百度用户名  ↓",         16,  16, 124,  22, kGroupFrame,    kShown,  kEnabled,  {}},
      {kUserNameEdit,           EditBox,       "",                         16,  38, 116,  20, kGroupFrame,    kShown,  kEnabled,  {}},
      {kListAlbumsButton,       Button,        "列出相册",                 142,  19,  64,  40, kGroupFrame,    kShown,  kEnabled,  {}},
      {kAlbumLabel,             Label,         "选择该用户相册名称    ↓",   213,  16, 159,  22, kGroupFrame,    kShown,  kEnabled,  {}},
      {kAlbumCombo,             ComboBox,      "",                        213,  38, 183,  20, kGroupFrame,    kShown,  kEnabled,  {}},
      {kListPicturesButton,     Button,        "列出图片",                 403,  19,  72,  40, kGroupFrame,    kShown,  kDisabled, {}},
      {kDownloadSelectedButton, Button,        "下载选中图片",             481,  19,  99,  40, kGroupFrame,    kShown,  kDisabled, {}},
      {kDownloadAllButton,      Button,        "下载该相册所有图片",       587,  19, 133,  40, kGroupFrame,    kShown,  kDisabled, {}},
      {kForumButton,            Button,        "访问官方论坛",             726,  19,  96,  40, kGroupFrame,    kShown,  kEnabled,  {}},
      {kExitButton,             Button,        "退出",                     828,  19,  43,  40, kGroupFrame,    kShown,  kEnabled,  {}},
      {kGridFrame,              ShapeBox,      "",                         16,  69, 855, 545, kGroupFrame,    kShown,  kEnabled,  {}},
      {kGridViewport,           ShapeBox,      "",                          2,   2, 835, 541, kGridFrame,     kShown,  kEnabled,  {}},
      {kGridPage,               ShapeBox,      "",                          0,   0, 835, 541, kGridViewport,  kShown,  kEnabled,  {}},
      {kFocusFrame,             PictureButton, "",                        166,   8, 162, 175, kGridPage,      kHidden, kEnabled, framePictures},
      {kCellCanvas,             Canvas,        "",                          8,  13, 150, 143, kGridPage,      kHidden, kEnabled,  {}},
      {kCellCheckBox,           CheckBox,      "横五纵三隔四",               8, 156, 150,  20, kGridPage,      kHidden, kEnabled,  {}},
      {kGridScrollBar,          VScrollBar,    "",                        837,   2,  16, 541, kGridFrame,     kShown,  kDisabled, {}},
      {kProgressBar,            ProgressBar,   "",                         16, 615, 855,  22, kGroupFrame,    kShown,  kEnabled,  {}},
      {kSelectMenu,             Menu,          "选择",                       0,   0,   0,   0, kMainWindow,    kHidden, kEnabled,  {}},
      {kReloadItem,             MenuItem,      "重新载入",                   0,   0,   0,   0, kSelectMenu,    kHidden, kEnabled,  {}},
      {kReloadSeparator,        MenuSeparator, "",                          0,   0,   0,   0, kSelectMenu,    kHidden, kEnabled,  {}},
      {kSelectAllItem,          MenuItem,      "全选",                       0,   0,   0,   0, kSelectMenu,    kShown,  kEnabled,  {}},
      {kSelectNoneItem,         MenuItem,      "全不选",                     0,   0,   0,   0, kSelectMenu,    kShown,  kEnabled,  {}},
      {kInvertItem,             MenuItem,      "反选",                       0,   0,   0,   0, kSelectMenu,    kShown,  kEnabled,  {}},
      {kRefreshSeparator,       MenuSeparator, "",                          0,   0,   0,   0, kSelectMenu,    kShown,  kEnabled,  {}},
      {kRefreshItem,            MenuItem,      "刷新",                       0,   0,   0,   0, kSelectMenu,    kShown,  kEnabled,  {}},
      {kStopSeparator,          MenuSeparator, "",                          0,   0,   0,   0, kSelectMenu,    kShown,  kEnabled,  {}},
      {kStopItem,               MenuItem,      "停止下载",                   0,   0,   0,   0, kSelectMenu,    kShown,  kDisabled, {}},
  };
  // clang-format on
}

// The viewport stands for the whole grid as a single stop. A key it raises while no cell is framed
// only frames the current cell, and the keys after that move between cells.
std::vector<std::string> tabOrder() {
  using namespace core::name;
  // The grid's stop falls between listing pictures and the two download buttons.
  return {kUserNameEdit,       kListAlbumsButton, kAlbumCombo,
          kListPicturesButton, kGridViewport,     kDownloadSelectedButton,
          kDownloadAllButton,  kForumButton,      kExitButton};
}

}  // namespace pixvane::app
