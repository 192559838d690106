// The launcher slots: starting a slot's program in its directory, the digit keys of the
// bar, and the rule that turns a slot's icon path into a picture. No window of its own.
#pragma once

#include "ui/picture.h"
#include "ui/surface.h"

#include <windows.h>

#include <string>

namespace kesomaru {

// The bar's icon sizes by LauncherSize (1 large, 2 medium, 3 small): a button's width in
// twips and the image's side in pixels; false for any other size.
bool LauncherSizeFor(int size, int& pitchTwips, int& imagePixels);

// The slot a key runs on the bar: 1..9 and 0 (slot 10) alone, 11..19 and 20 with Shift,
// Ctrl or Alt (shift: 1 Shift, 2 Ctrl, 4 Alt); the keypad's digits count alike. 0 for
// any other key.
int LauncherKeySlot(int vk, int shift);

// What a failed start reports, by the kind of failure.
enum class LaunchError { None, PathNotFound, InvalidArgument, DeviceUnavailable, DiskNotReady, Other };
std::wstring LaunchErrorText(LaunchError error, const std::wstring& app, const std::wstring& dir);
// The kind of a system error met while changing the current drive or directory.
LaunchError DirectoryError(DWORD systemError, bool changingDrive);

// The command line handed to the system. A program path with spaces at its start and no
// quotes around it ("C:\Program Files\x\a.exe -n") would let the system try
// "C:\Program.exe" first: when such a path names an existing file, it is quoted so that
// exactly that program starts with the rest as its arguments. Such a path written out to
// its ".exe" that names no file gives "": there is nothing to start. Anything else is kept.
std::wstring CommandLineForStart(const std::wstring& app);

// Starts the program of slot n (1..20) in the slot's directory and reports problems in
// message boxes owned by owner. An empty directory takes the program's own and keeps it.
void RunLauncherSlot(int n, HWND owner = nullptr);

// The program part of a command line: up to and including the first ".EXE" (any case),
// or the whole line when it has none.
std::wstring ProgramOfCommandLine(const std::wstring& app);

// Icon 0 of an ".exe", ".dll" or ".ico" file drawn at 0, 0 on the surface; the surface's
// image, or null when the file holds no icon (the surface is then left as it was).
ui::Picture DrawFirstIcon(const std::wstring& path, ui::Surface& surface);

// A slot's picture: an ".ico" file loaded as it is; the first icon of an ".exe" or ".dll"
// drawn on the cleared surface (an empty surface when the file has none); for any other
// icon path the first icon of the command line's program. Null: the slot has no picture.
ui::Picture SlotIconRule(const std::wstring& icon, const std::wstring& app, ui::Surface& surface);

// The picture made exactly size x size pixels, for an image list of that size.
ui::Picture FitPicture(const ui::Picture& picture, int size);

}  // namespace kesomaru
