// Every value's start value, and the repairs after the stored settings were read: each
// part of the program writes its own, and this is the one call for them all.
#pragma once

#include <string>

namespace kesomaru {

// windowsDir is the Windows directory (no trailing backslash), currentDir the current
// directory, appDir the program's directory with its trailing backslash.
void WriteStartValues(const std::wstring& windowsDir, const std::wstring& currentDir, const std::wstring& appDir);

// The repairs made after the stored settings were read.
void RepairAfterLoad(const std::wstring& currentDir, const std::wstring& appDir);

}  // namespace kesomaru
