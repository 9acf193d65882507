#pragma once

#include "core/app_state.h"
#include "core/controls.h"

namespace pixvane::catalogue {

// Window thread: the click of ListAlbumsButton and Enter released in
// UserNameEdit. Lists the owner's albums into the album records and AlbumCombo.
void listAlbums(core::AppState& state, const core::Controls& controls);

}  // namespace pixvane::catalogue
