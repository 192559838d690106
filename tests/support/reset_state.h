// One reset for every fixture: the program state as a fresh start writes it, at the
// scale of a 96-dpi screen; and, apart, an empty settings store.
#pragma once

namespace kesomaru {

void ResetState();
void ResetStore();

}  // namespace kesomaru
