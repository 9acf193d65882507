/*
 * Defines each main-window control name as one string constant, so every lookup spells a name the
 * same way.
 */
#pragma once
// The main window's control names. The layout table, the handler bindings
// and the lookup of Controls all use these, so a name is written once.

namespace pixvane::core::name {

// Each is an inline constexpr, NUL-terminated char array, so every file that includes this header
// shares one definition, and the array converts directly to the const char* that Controls::find
// passes to the toolkit.
inline constexpr char kMainWindow[] = "MainWindow";
// Controls::find never looks up this frame, the two labels, the grid frame, the select, invert and
// refresh items or the refresh and stop separators, so a window lacking any of these is not
// reported as missing.
inline constexpr char kGroupFrame[] = "GroupFrame";
inline constexpr char kUserNameLabel[] = "UserNameLabel";
inline constexpr char kUserNameEdit[] = "UserNameEdit";
inline constexpr char kListAlbumsButton[] = "ListAlbumsButton";
inline constexpr char kAlbumLabel[] = "AlbumLabel";
inline constexpr char kAlbumCombo[] = "AlbumCombo";
inline constexpr char kListPicturesButton[] = "ListPicturesButton";
inline constexpr char kDownloadSelectedButton[] = "DownloadSelectedButton";
inline constexpr char kDownloadAllButton[] = "DownloadAllButton";
inline constexpr char kForumButton[] = "ForumButton";
inline constexpr char kExitButton[] = "ExitButton";
inline constexpr char kGridFrame[] = "GridFrame";
inline constexpr char kGridViewport[] = "GridViewport";
inline constexpr char kGridPage[] = "GridPage";
inline constexpr char kFocusFrame[] = "FocusFrame";
// A name must match the loaded window's control exactly; otherwise its handle stays empty and find
// records the name.
inline constexpr char kCellCanvas[] = "CellCanvas";
inline constexpr char kCellCheckBox[] = "CellCheckBox";
inline constexpr char kGridScrollBar[] = "GridScrollBar";
inline constexpr char kProgressBar[] = "ProgressBar";
inline constexpr char kSelectMenu[] = "SelectMenu";
inline constexpr char kReloadItem[] = "ReloadItem";
inline constexpr char kReloadSeparator[] = "ReloadSeparator";
inline constexpr char kSelectAllItem[] = "SelectAllItem";
inline constexpr char kSelectNoneItem[] = "SelectNoneItem";
inline constexpr char kInvertItem[] = "InvertItem";
inline constexpr char kRefreshSeparator[] = "RefreshSeparator";
inline constexpr char kRefreshItem[] = "RefreshItem";
inline constexpr char kStopSeparator[] = "StopSeparator";
inline constexpr char kStopItem[] = "StopItem";

}  // namespace pixvane::core::name
