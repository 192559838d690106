// The member information file (".ici"): a profile file in code page 932 that keeps the
// whole user-made member, its two icon paths, speeds, name, greeting, special move and
// sound.
#pragma once

#include "character/patrol_state.h"
#include "core/state.h"

#include <string>

namespace kesomaru {

// What a member information file holds.
struct MemberFileContent {
    std::wstring icons[2];
    MemberProfile member;
    bool mirror = false;  // the frames drawn mirrored ("Mirror" in "Files")
};

// Whether a "Mirror" entry says mirrored: a number other than 0 at its start. Missing,
// empty or anything else (a hand edit) reads as not mirrored.
bool MirrorEntryOn(const std::wstring& text);

// Reads the file at path into content, which holds beforehand what a speed outside the
// sliders' range leaves in place. A key missing from the file reads as the empty text; a
// sound path naming a device is not taken. A file without a "Mirror" entry (every file
// before mirrored members) reads as not mirrored. 0 when read, else the system's code for why the
// file could not be read (a missing file too); content is then untouched.
unsigned long ReadMemberFile(const std::wstring& path, MemberFileContent& content);

// mode 0 writes the user-made member (ProfileNewIcons, ProfileNewIconsMirror, Members(6))
// to path in one step,
// keeping any other content of an existing file; any other mode reads path into it, all
// of it or, when the file cannot be read, nothing. True when it failed.
bool MemberFileIO(int mode, const std::wstring& path);

}  // namespace kesomaru
