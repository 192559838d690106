#include "preparation/member_file.h"

#include "character/patrol_state.h"
#include "core/ini_file.h"
#include "core/numbers.h"
#include "core/path_checks.h"
#include "core/paths.h"

#include <windows.h>

#include <cstdint>

namespace kesomaru {

namespace {

const wchar_t kMarkSection[] = L"Kesomaru IconIniformation";
const wchar_t kFiles[] = L"Files";
const wchar_t kControl[] = L"Control";
const wchar_t kProfile[] = L"Profile";
const wchar_t kMirror[] = L"Mirror";

// The number a speed entry starts with, rounded, when it lies in the slider's range; else
// the speed stays as it was (no number at all counts as 0, outside every range).
void TakeSpeed(const std::wstring& text, std::int16_t low, std::int16_t high, std::int16_t& speed) {
    double v = 0;
    std::int16_t n = 0;
    if (LeadingNumber(text, v) && RoundToInteger(v, n) && n >= low && n <= high) speed = n;
}

// Every entry is checked before the file is touched, and the file is written once: a
// value the file cannot carry leaves it as it was.
bool Write(const std::wstring& path) {
    const MemberProfile& m = Members[6];
    struct Entry {
        const wchar_t* section;
        const wchar_t* key;
        std::wstring value;
    };
    // In this order, so that a new file has its sections in this order.
    const Entry entries[] = {
        {kMarkSection, L"Vertion", L"Version 1.2"},
        {kFiles, L"Icon1", ProfileNewIcons[0]},
        {kFiles, L"Icon2", ProfileNewIcons[1]},
        {kControl, L"Move", std::to_wstring(m.SpeedMove)},
        {kControl, L"Animate", std::to_wstring(m.SpeedSecnd)},
        {kProfile, L"Name", m.Name},
        {kProfile, L"Message", m.Message},
        {kProfile, L"Work", m.TokuiWaza},
        {kProfile, L"Sound", m.Soundfile},
    };
    const std::wstring file = ProfilePath(path);
    IniFile ini;
    const unsigned long error = ini.Load(file);
    if (error != 0 && error != ERROR_FILE_NOT_FOUND) return true;
    for (const Entry& e : entries)
        if (!ini.Set(e.section, e.key, e.value)) return true;
    // Mirrored frames are marked; an unmirrored member leaves a file without the mark as
    // older versions write it, and takes back a mark a file has.
    if (ProfileNewIconsMirror != 0 || !ini.Get(kFiles, kMirror).empty())
        if (!ini.Set(kFiles, kMirror, ProfileNewIconsMirror != 0 ? L"1" : L"0")) return true;
    return !ini.Save(file);
}

}  // namespace

bool MirrorEntryOn(const std::wstring& text) {
    double v = 0;
    return LeadingNumber(text, v) && v != 0;
}

// The mark section is not looked at: any profile file with these keys will do.
unsigned long ReadMemberFile(const std::wstring& path, MemberFileContent& content) {
    IniFile ini;
    if (const unsigned long error = ini.Load(ProfilePath(path))) return error;
    MemberFileContent read = content;
    MemberProfile& m = read.member;
    read.icons[0] = ini.Get(kFiles, L"Icon1");
    read.icons[1] = ini.Get(kFiles, L"Icon2");
    read.mirror = MirrorEntryOn(ini.Get(kFiles, kMirror));
    TakeSpeed(ini.Get(kControl, L"Move"), kSpeedMoveMin, kSpeedMoveMax, m.SpeedMove);
    TakeSpeed(ini.Get(kControl, L"Animate"), kSpeedSecndMin, kSpeedSecndMax, m.SpeedSecnd);
    m.Name = ini.Get(kProfile, L"Name");
    m.Message = ini.Get(kProfile, L"Message");
    m.TokuiWaza = ini.Get(kProfile, L"Work");
    m.Soundfile = ini.Get(kProfile, L"Sound");
    // Played at every greeting: a device there could hang the member or worse.
    if (NamesDevice(m.Soundfile)) m.Soundfile.clear();
    content = std::move(read);
    return 0;
}

bool MemberFileIO(int mode, const std::wstring& path) {
    if (mode == 0) return Write(path);
    MemberFileContent content{{ProfileNewIcons[0], ProfileNewIcons[1]}, Members[6]};
    if (ReadMemberFile(path, content) != 0) return true;
    ProfileNewIcons[0] = content.icons[0];
    ProfileNewIcons[1] = content.icons[1];
    ProfileNewIconsMirror = content.mirror ? kTrue : kFalse;
    Members[6] = content.member;
    return false;
}

}  // namespace kesomaru
