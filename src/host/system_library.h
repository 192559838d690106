// Libraries of the system, loaded by their whole path in the system directory.
#pragma once

#include <windows.h>

namespace kesomaru::host {

// name ("uxtheme.dll") loaded from the system directory, never searched for, so that a file
// of that name in the program's folder or the current folder is never taken instead; null
// when it is not there. The module stays loaded for the life of the process.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace kesomaru::host
