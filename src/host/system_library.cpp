#include "host/system_library.h"

#include <string>

namespace kesomaru::host {

HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t dir[MAX_PATH + 1] = {};
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return nullptr;  // no fall-back to a search by the bare name
    std::wstring path(dir, n);
    if (path.back() != L'\\') path += L'\\';
    // Its own dependencies are looked for beside it first, not beside this program.
    return LoadLibraryExW((path + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace kesomaru::host
