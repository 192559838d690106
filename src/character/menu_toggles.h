// The two menu toggles that change how the member behaves: stay in place and the
// automatic member change. Each flips its check mark and copies it into its option.
#pragma once

namespace kesomaru {

void ToggleStayInPlace();
void ToggleAutoChange();

}  // namespace kesomaru
