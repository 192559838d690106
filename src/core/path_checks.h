// What a path taken from a file names, before anything opens it: a path in a file made
// elsewhere may name a device or another computer.
#pragma once

#include <string>

namespace kesomaru {

// True when opening path would open a device rather than a file: "\\.\", "\\?\" or
// "\??\" paths, and the reserved names (CON, NUL, COM1, LPT1, ...) as a last component,
// with or without an extension.
bool NamesDevice(const std::wstring& path);

// The computer of a network path "\\host\share\..." (either slash); "" for any other.
std::wstring RemoteHost(const std::wstring& path);

}  // namespace kesomaru
