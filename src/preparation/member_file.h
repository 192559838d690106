// The member information file (".ici"): a profile file in code page 932 that keeps the
// whole user-made member, its two icon paths, speeds, name, greeting, special move and
// sound.
#pragma once

#include <string>

namespace kesomaru {

// mode 0 writes the user-made member (ProfileNewIcons, Members(6)) to path, keeping any
// other content of an existing file; any other mode reads path into it. True when a step
// failed.
bool MemberFileIO(int mode, const std::wstring& path);

}  // namespace kesomaru
