/*
 * Removes a directory tree depth first, and finds the first list box entry equal to a text, case
 * aside.
 */
#include "support/fixture_files.h"

#include <windows.h>

namespace kesomaru {

void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            // Following ".." would climb out and delete the parent's contents.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = dir + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // DeleteFileW refuses a read-only file, so the attributes are cleared first.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // Only an empty directory can be removed, so this comes last, with the search handle closed.
    RemoveDirectoryW(dir.c_str());
}

int IndexOf(const ui::ListBox& list, const std::wstring& item) {
    for (int i = 0; i < list.listCount(); ++i)
        if (lstrcmpiW(list.itemText(i).c_str(), item.c_str()) == 0) return i;
    return -1;
}

}  // namespace kesomaru
