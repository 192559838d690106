// The one-second clock tick of the character window.
#pragma once

namespace kesomaru {

void ClockTick();

}  // namespace kesomaru
