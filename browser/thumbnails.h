#pragma once

#include "core/app_state.h"
#include "core/controls.h"

namespace pixvane::browser {

// Window thread: ten workers fetch every record's thumbnail into its cell,
// while the progress bar counts them, "缩略图 k/N".
void loadThumbnails(core::AppState& state, const core::Controls& controls);
// Window thread: fetches the focused cell's thumbnail again, without
// handling window events meanwhile.
void reloadThumbnail(core::AppState& state, const core::Controls& controls);

}  // namespace pixvane::browser
