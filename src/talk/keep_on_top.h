// Keeps the member and the balloon above every other window while "always on top" is on.
#pragma once

namespace kesomaru {

// Run by the clock tick: when another window came to the front since the last look, puts
// the member and the balloon back on top, without activating either, if both are on top
// now (always on top is on, and no dialog has taken it away for a while).
void KeepOnTopWatch();
// The same at once, whatever came to the front.
void RaiseOnTop();

}  // namespace kesomaru
