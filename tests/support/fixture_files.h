// Fixture files and directories that tests make and take away again, and finding an
// entry in a list the way a person reads it (case aside).
#pragma once

#include "ui/lists.h"

#include <string>

namespace kesomaru {

// Deletes a directory with everything in it, read-only, hidden and system files included.
void RemoveTree(const std::wstring& dir);

// The index of the entry that reads as item (case aside); -1 when none does.
int IndexOf(const ui::ListBox& list, const std::wstring& item);

}  // namespace kesomaru
