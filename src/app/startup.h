// Start-up of the program (the character window's load event) and its command line.
#pragma once

#include "host/host.h"

#include <string>

namespace kesomaru {

class TovuriC;

// The running patrol's character window carries this caption (a second start finds it by it).
inline const wchar_t* const kPatrolCaption = L"ｹｿﾏﾙ 巡回中!";

// The command line start-up examines; the entry point fills it from the process.
inline std::wstring StartArguments;

// Installs what the lower parts reach the upper ones through: the balloon as the member's
// speech, the commands behind the function keys, and the list of stored settings.
void ConnectParts();

// The load event of the character window. Sets endRequested on the window when the
// program must end at once.
void StartUp(TovuriC& c);
void InitProgram(TovuriC& c);
// What the preparation dialog's load and unload leave behind, without the dialog: the current
// member's walk step and frame interval, its special move in the list's spelling, and
// neither dialog open.
void SettleCurrentMember();

// What start-up makes of the command line.
enum class CommandLineKind { Empty, MakerWord, Invalid };
CommandLineKind ClassifyCommandLine(const std::wstring& arguments);
// The arguments of this process's command line (the program's own name removed).
std::wstring ProcessArguments();

// The text of the maker's word box: the seven lines of the version block, then the
// date of the program file.
struct VersionBlock {
    std::wstring comments, fileDescription, companyName, legalTrademarks, productName, legalCopyright;
    int major = 0, minor = 0, revision = 0;
};
VersionBlock ReadVersionBlock(const std::wstring& exePath);
std::wstring MakerWordText(const VersionBlock& v, const LocalTime& fileDate);
inline const wchar_t* const kMakerWordTitle = L"Kesomaru for Windows95  Version 1.2";

// True when start-up was told the maker's word (no splash).
bool StartedWithMakerWord();

// True from the moment start-up has read the stored settings until the close-down: only
// then may the program store its own over them.
inline bool SettingsInHand = false;

// Lets go of the single-instance marker: the patrol is over and a new start may begin.
void ReleaseInstanceMarker();

}  // namespace kesomaru
