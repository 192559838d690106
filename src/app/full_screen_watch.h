// Out of the way of full-screen programs: once a second the watch asks which monitors a
// full-screen program owns. The member leaves those monitors; when it has nowhere left to
// walk it goes out of sight and comes back where it was once the program is gone.
#pragma once

namespace kesomaru {

void FullScreenWatch();

}  // namespace kesomaru
