// The image store: eighteen picture slots holding every animation frame. Member n's
// frames are slots 2n and 2n + 1; the patrol car is 14/15, the ambulance 16/17.
#pragma once

#include "core/table.h"
#include "ui/picture.h"

namespace kesomaru {

inline Table<ui::Picture, 0, 17> ImageStore;

constexpr int kPatrolCarSlot = 14;
constexpr int kAmbulanceSlot = 16;

// Fills the slots from the icon resources (member 6 starts with the cat's frames).
void FillImageStore();

// Loads the user-made member's icon or picture files into slots 12 and 13 (mirrored
// with ProfileNewIconsMirror on); a file that can't be loaded, or a picture of a size
// outside 16..128, leaves its slot as it was.
void LoadNewMemberIcons();

}  // namespace kesomaru
