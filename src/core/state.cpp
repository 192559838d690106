/*
 * Resets shared values from three directories the caller hands in.
 */
#include "core/state.h"

#include "core/dialog_open.h"
#include "core/strings.h"

namespace kesomaru {

void WriteSharedStartValues(const std::wstring& windowsDir, const std::wstring& currentDir,
                            const std::wstring& appDir) {
    JunbiWindow = 0;
    // Three bytes keep the root: "C:\Windows" gives "C:\".
    InfoFreeDisk = AnsiLeft(windowsDir, 3);
    InfoFreeSize = 0;
    AppExeDir = windowsDir;
    TalkMode = 0;
    ForgetOpenDialogs();
    StartDir = currentDir;
    // Needs StartDir set first; "C:\Temp" gives "C:".
    StartDrive = AnsiLeft(StartDir, 2);
    AppDir = appDir;
    HelpFilePath = appDir + L"TOVURI95.HLP";
}

}  // namespace kesomaru
