// The parting lines: what the member says before the patrol ends, Windows is ended or
// the computer restarts.
#pragma once

#include <string>

namespace kesomaru {

// kind 1 the patrol ends, 2 Windows is ended, 3 the computer restarts. A day line before
// 20:00, a night line from then to midnight; a fixed-width balloon takes only the first five.
std::wstring FarewellLine(int kind);

// The line of a kind by its number c (1..10 by day, 51..60 by night).
std::wstring FarewellLineAt(int kind, int c);

}  // namespace kesomaru
