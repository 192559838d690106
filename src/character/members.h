// The member on patrol: its pair of frames, the next member in turn, a random member.
#pragma once

#include "ui/picture.h"

#include <cstdint>

namespace kesomaru {

// The side of the classic member cell in pixels: members 1 to 5, icons of 32 x 32.
constexpr int kClassicSide = 32;

// Copies store slots slot and slot + 1 into the character's two frames, drawn at the
// member's scale.
void SetImagePair(int slot);
// The whole multiple the member's art is drawn at (1 until a scale is set).
int MemberScale();
// Draws the member k times as large: the cell (IconSize) and the window grow or shrink
// with it, and the frames are enlarged pixel for pixel. Nothing happens when k is the
// scale already and the cell fits the member.
void SetMemberScale(int k);
// A member's side at 1x in pixels: the larger side of its larger frame (a picture member
// of the user's can be 16..128), 32 for an icon member or one without frames.
int MemberSide(int member);
// The current member's cell in pixels: its side times the scale. IconSize is this in twips.
int MemberCellPixels();
// A store slot's frame centred in a square of side pixels (its own larger side when side
// is 0), enlarged by the whole multiple that fits or shrunk to fit: for the pictures that
// show a member at a fixed size.
ui::Picture MemberFrame(int slot, int side = 0);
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
