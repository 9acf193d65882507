#pragma once

#include "core/app_state.h"
#include "core/controls.h"

namespace pixvane::download {

// Window thread: the clicks of DownloadAllButton and DownloadSelectedButton.
void downloadAll(core::AppState& state, const core::Controls& controls);
void downloadSelected(core::AppState& state, const core::Controls& controls);

// Window thread: Esc and the menu's "停止下载". Stops the batch download in
// progress; nothing outside one.
void stopDownload(core::AppState& state);

}  // namespace pixvane::download
