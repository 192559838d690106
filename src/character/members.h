// The member on patrol: its pair of frames, the next member in turn, a random member.
#pragma once

#include <cstdint>

namespace kesomaru {

// Copies store slots slot and slot + 1 into the character's two frames, drawn at the
// member's scale.
void SetImagePair(int slot);
// The whole multiple the member's 32-pixel art is drawn at (1 until a scale is set).
int MemberScale();
// Draws the member k times as large: the cell (IconSize) and the window grow or shrink
// with it, and the frames are enlarged pixel for pixel. Nothing happens when k is the
// scale already.
void SetMemberScale(int k);
// The walk step and the walk timer's interval from the current member.
void ApplyMemberSpeed();
// The next member in turn greets (6 is followed by 1).
void NextMember();
// The first slot of the pair to show for this much free space (bytes) against a
// threshold in MB: the member's own pair, the patrol car (14) when the drive runs low, the
// ambulance (16) below half; readable = false when the drive could not be read.
int LowSpacePairSlot(bool readable, std::uint64_t freeBytes, int thresholdMb, int memberNo);
// Selects the member's pair from the watched drive's free space.
void LowSpaceCheck();
// A random member takes over silently (not while the preparation dialog is open).
void RandomMember();

}  // namespace kesomaru
