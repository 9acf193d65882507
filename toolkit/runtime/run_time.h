#pragma once
// The run time's own event loop. Window thread only.

namespace pixvane::toolkit {

// Ends runEventLoop when it runs; nothing otherwise (asked to quit with no
// loop running, Qt would end every later modal loop at once).
void endEventLoop();

}  // namespace pixvane::toolkit
