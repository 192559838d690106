// The member on patrol: its pair of frames, the next member in turn, a random member.
#pragma once

namespace kesomaru {

// Copies store slots slot and slot + 1 into the character's two frames.
void SetImagePair(int slot);
// The walk step and the walk timer's interval from the current member.
void ApplyMemberSpeed();
// The next member in turn greets (6 is followed by 1).
void NextMember();
// A random member takes over silently (not while the preparation dialog is open).
void RandomMember();

}  // namespace kesomaru
