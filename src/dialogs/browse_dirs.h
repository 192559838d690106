// Where the file dialog last found a sound and an icon file, stored under Browse.
#pragma once

#include <string>

namespace kesomaru {

inline std::wstring WavSoundDir;
inline std::wstring IconfileDir;

// windowsDir has no trailing backslash.
inline void WriteBrowseStartValues(const std::wstring& windowsDir) { WavSoundDir = IconfileDir = windowsDir; }

}  // namespace kesomaru
