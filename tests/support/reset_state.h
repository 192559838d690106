// One reset for every fixture: a clean settings key and the program state as a fresh
// start writes it, at the scale of a 96-dpi screen.
#pragma once

namespace kesomaru {

void ResetState();

}  // namespace kesomaru
