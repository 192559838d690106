// The speech balloon's outline, drawn on a surface: two circles joined by a box, a
// top and a bottom edge, and a tail. Used by the balloon window and by the preview
// of the preparation dialog.
#pragma once

#include "ui/surface.h"

namespace kesomaru {

// Mode 1: the balloon window's shape over what the surface holds, tail up at the top
// centre. Any other mode: clears the surface, widens it by 15 pixels and puts the
// tail on the left.
void DrawBalloonShape(ui::Surface& surface, int mode);

}  // namespace kesomaru
