// Paths, the Windows directory and INI entries.
#pragma once

#include <string>

namespace kesomaru {

// The path itself when its last character is a backslash, else with one appended. The
// character is looked at, not the byte: a folder named "一覧表" ends in a character whose
// second byte (code page 932) is 0x5C and still needs its backslash.
std::wstring WithBackslash(const std::wstring& path);

// A directory and a name joined by exactly one backslash, by the rule above ("" + name is
// "\" + name, the root of the current drive).
std::wstring JoinPath(const std::wstring& dir, const std::wstring& name);

// The Windows directory as the system reports it.
std::wstring WindowsDir();
// The system directory (where the system's own programs and libraries live); "" when the
// system would not say.
std::wstring SystemDir();

// The directory of the running program, as the system gives it (no trailing backslash but at a drive root).
std::wstring ProgramDir();
// The running program's own file, its whole path ("" when the system would not say).
std::wstring ProgramPath();
std::wstring CurrentDir();

// Where a profile file named so lives: a bare file name in the Windows directory, as the
// system's profile functions have it.
std::wstring ProfilePath(const std::wstring& file);

// Profile entries (member information files), as code page 932 bytes (core/ini_file.h).
// write = 0: reads file/section/key (up to 255 bytes; missing gives ""); otherwise writes
// value and gives "". A caller that must know whether the write worked uses WriteProfileEntry.
std::wstring ProfileString(int write, const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& value = {});
bool WriteProfileEntry(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                       const std::wstring& value);

// An entry of System.ini, or "unknown" when it is empty or missing.
std::wstring SystemIniValue(const std::wstring& section, const std::wstring& key);

}  // namespace kesomaru
