#include "preparation/member_file.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/state.h"

#include <cstdint>

namespace kesomaru {

namespace {

const wchar_t kMarkSection[] = L"Kesomaru IconIniformation";
const wchar_t kFiles[] = L"Files";
const wchar_t kControl[] = L"Control";
const wchar_t kProfile[] = L"Profile";

// The number a speed entry starts with, rounded; no number at all gives 0. False when the
// number does not fit a speed: the read stops there.
bool SpeedOf(const std::wstring& text, std::int16_t& speed) {
    double v = 0;
    if (!LeadingNumber(text, v)) {
        speed = 0;
        return true;
    }
    return RoundToInteger(v, speed);
}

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
    for (const Entry& e : entries)
        if (!WriteProfileEntry(path, e.section, e.key, e.value)) return true;
    return false;
}

// The mark section is not looked at: any profile file with these keys will do.
bool Read(const std::wstring& path) {
    auto read = [&path](const wchar_t* section, const wchar_t* key) { return ProfileString(0, path, section, key); };
    MemberProfile& m = Members[6];
    ProfileNewIcons[0] = read(kFiles, L"Icon1");
    ProfileNewIcons[1] = read(kFiles, L"Icon2");
    std::int16_t speed = 0;
    if (!SpeedOf(read(kControl, L"Move"), speed)) return true;
    m.SpeedMove = speed;
    if (!SpeedOf(read(kControl, L"Animate"), speed)) return true;
    m.SpeedSecnd = speed;
    m.Name = read(kProfile, L"Name");
    m.Message = read(kProfile, L"Message");
    m.TokuiWaza = read(kProfile, L"Work");
    m.Soundfile = read(kProfile, L"Sound");
    return false;
}

}  // namespace

bool MemberFileIO(int mode, const std::wstring& path) { return mode == 0 ? Write(path) : Read(path); }

}  // namespace kesomaru
