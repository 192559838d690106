#include "core/settings.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/secret.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace kesomaru {

namespace {

class RegKey {
public:
    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey() {
        if (key_) RegCloseKey(key_);
    }
    HKEY* put() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

enum class Form { Text, Number, StrictNumber };

// What a number outside an item's valid range becomes. Stored values are outside input:
// a hand-edited registry must never stop, hide or freeze the walking member.
struct Repair {
    enum Kind { None, Clamp, StartValue } kind = None;
    double low = 0, high = 0;
    double startValue = 0;  // StartValue only
};
Repair ClampInto(double low, double high) { return {Repair::Clamp, low, high, 0}; }
Repair StartValueOutside(double low, double high, double startValue) {
    return {Repair::StartValue, low, high, startValue};
}

// One stored value: where it lives, how it is read back, and its state item.
struct Item {
    const wchar_t* section;
    std::wstring name;
    Form form;
    // The text to store; nothing: leave the stored value as it is. Empty: never written.
    std::function<std::optional<std::wstring>()> get;
    // Takes the stored text; false when it was an error (repaired in place). Empty: never read.
    std::function<bool(const std::wstring&)> set;
};

// Reads a stored number into target. False when the value is an error (a strict number
// that is empty or not a number, a number beyond the type's range); target then keeps its
// start value, or takes the item's repair when it has one, so the load can read on.
template <typename T>
bool SetNumber(T& target, const std::wstring& text, Form form, const Repair& repair = {}) {
    double v = 0;
    bool isNumber = true;
    if (form == Form::StrictNumber)
        isNumber = WholeNumber(text, v);
    else if (!LeadingNumber(text, v))
        v = 0;
    T value{};
    const bool ok = isNumber && RoundToInteger(v, value);
    switch (repair.kind) {
    case Repair::None:
        if (ok) target = value;
        break;
    case Repair::Clamp: {
        const double r = RoundHalfEven(v);
        if (ok && value >= repair.low && value <= repair.high)
            target = value;
        else if (isNumber && !std::isnan(r))  // also numbers beyond the type, 99999 or 1e999
            target = static_cast<T>(std::clamp(r, repair.low, repair.high));
        break;  // no number at all (a strict text, 0e999) keeps the start value
    }
    case Repair::StartValue:
        target = ok && value >= repair.low && value <= repair.high ? value : static_cast<T>(repair.startValue);
        break;
    }
    return ok;
}

template <typename T>
Item NumberItem(const wchar_t* section, std::wstring name, T& target, Form form = Form::Number, Repair repair = {}) {
    return {section, std::move(name), form,
            [&target]() -> std::optional<std::wstring> { return std::to_wstring(target); },
            [&target, form, repair](const std::wstring& text) { return SetNumber(target, text, form, repair); }};
}

Item TextItem(const wchar_t* section, std::wstring name, std::wstring& target) {
    return {section, std::move(name), Form::Text, [&target]() -> std::optional<std::wstring> { return target; },
            [&target](const std::wstring& text) {
                target = text;
                return true;
            }};
}

std::wstring TwoDigits(int n) {
    wchar_t buf[8];
    swprintf(buf, 8, L"%02d", n);
    return buf;
}

// True while the load stores a repaired set: the place then is the one just read, not the
// window's, which stands off the screen until start-up has placed it.
bool g_placeAsRead = false;

// The character window's place in twips, when it is known.
void CharacterPlace(std::int32_t& top, std::int32_t& left) {
    top = CharaTop;
    left = CharaLeft;
    RECT r;
    if (!g_placeAsRead && SettingsPlaceWindow && GetWindowRect(SettingsPlaceWindow, &r)) {
        top = r.top * TwipsPerPixel;
        left = r.left * TwipsPerPixel;
    }
}

// Every stored value but Version, in the stored order.
std::vector<Item> StoredItems() {
    std::vector<Item> items;
    const wchar_t* root = L"";
    // Members(CharaNo) is looked up everywhere: a member that does not exist ends the program.
    items.push_back(NumberItem(root, L"CharaNo", CharaNo, Form::Number, StartValueOutside(1, kMemberCount, 1)));
    // CharaTop and CharaLeft are kept as stored: start-up brings them back onto the screen.
    items.push_back({root, L"CharaTop", Form::Number,
                     []() -> std::optional<std::wstring> {
                         std::int32_t top, left;
                         CharacterPlace(top, left);
                         return std::to_wstring(top);
                     },
                     [](const std::wstring& t) { return SetNumber(CharaTop, t, Form::Number); }});
    items.push_back({root, L"CharaLeft", Form::Number,
                     []() -> std::optional<std::wstring> {
                         std::int32_t top, left;
                         CharacterPlace(top, left);
                         return std::to_wstring(left);
                     },
                     [](const std::wstring& t) { return SetNumber(CharaLeft, t, Form::Number); }});
    // The password never reaches the registry in the clear; when it cannot be protected,
    // or the stored one cannot be opened here (another user's, another machine's) and was
    // not replaced, the stored value stays as it is rather than being lost.
    items.push_back({root, L"LockPassWord", Form::Text,
                     []() -> std::optional<std::wstring> {
                         std::wstring stored, plain;
                         if (LockPassWord.empty() && !UnprotectText(ReadSetting(L"", L"LockPassWord"), plain))
                             return std::nullopt;
                         if (!ProtectText(LockPassWord, stored)) return std::nullopt;
                         return stored;
                     },
                     [](const std::wstring& t) {
                         LockPassWord = UnprotectText(t);
                         return true;
                     }});
    items.push_back({root, L"AppPath", Form::Text, []() -> std::optional<std::wstring> { return ProgramDir(); },
                     nullptr});

    const wchar_t* control = L"Control";
    items.push_back(NumberItem(control, L"JunbiWindow", JunbiWindow));
    items.push_back(NumberItem(control, L"ShowinTaskbar", ShowinTaskbar));
    items.push_back(NumberItem(control, L"ScreenSaver", ScreenSaver));
    items.push_back(NumberItem(control, L"AutoRerunTime", AutoRerunTime));
    items.push_back(NumberItem(control, L"FukidashiWidht", FukidashiWidht));
    // 0 follows the text, 1..3 are the fixed widths; the balloon knows no other.
    items.push_back(NumberItem(control, L"FukidashiType", FukidashiType, Form::Number, StartValueOutside(0, 3, 0)));
    Item opening = NumberItem(control, L"OpeningTitle", OpeningTitle);
    opening.get = nullptr;  // set by hand only
    items.push_back(opening);
    items.push_back(NumberItem(control, L"RandomMessage", RandomMessage));
    items.push_back(TextItem(control, L"RandomMsgTime", RandomMsgTime));
    items.push_back(TextItem(control, L"InfoFreeDisk", InfoFreeDisk));
    items.push_back(NumberItem(control, L"InfoFreeSize", InfoFreeSize));
    items.push_back(NumberItem(control, L"AllMonitors", AllMonitors));  // any value but 0 is on

    const wchar_t* profile = L"Profile";
    for (int n = 1; n <= kMemberCount; ++n) {
        const std::wstring p = L"Profile" + std::to_wstring(n);
        MemberProfile& m = Members[n];
        // The preparation dialog's slider ranges: a step of 400 leaves the member off the
        // screen for good, 0 or less freezes it or walks it away to the left.
        items.push_back(NumberItem(profile, p + L"SpeedMove", m.SpeedMove, Form::Number,
                                   ClampInto(kSpeedMoveMin, kSpeedMoveMax)));
        items.push_back(NumberItem(profile, p + L"SpeedSecnd", m.SpeedSecnd, Form::Number,
                                   ClampInto(kSpeedSecndMin, kSpeedSecndMax)));
        items.push_back(TextItem(profile, p + L"Message", m.Message));
        items.push_back(TextItem(profile, p + L"Soundfile", m.Soundfile));
        items.push_back(TextItem(profile, p + L"TokuiWaza", m.TokuiWaza));  // outside 0..10 it runs nothing
    }
    items.push_back(TextItem(profile, L"ProfileNewIcons0", ProfileNewIcons[0]));
    items.push_back(TextItem(profile, L"ProfileNewIcons1", ProfileNewIcons[1]));
    items.push_back(TextItem(profile, L"Profile6CharaName", Members[6].Name));

    const wchar_t* launcher = L"Launcher";
    for (int nn = 1; nn <= kLauncherCount; ++nn) {
        const std::wstring p = L"Launcher" + TwoDigits(nn);
        items.push_back(TextItem(launcher, p + L"App", Launchers[nn].App));
        items.push_back(TextItem(launcher, p + L"Dir", Launchers[nn].Dir));
        items.push_back(TextItem(launcher, p + L"Icon", Launchers[nn].Icon));
    }
    items.push_back(NumberItem(launcher, L"LauncherWidth", LauncherWidth, Form::StrictNumber));
    // Outside 1..3 the launcher has its own defined answer; kept as stored.
    items.push_back(NumberItem(launcher, L"LauncherSize", LauncherSize, Form::StrictNumber));

    const wchar_t* alarm = L"Alarm";
    for (int nn = 1; nn <= kAlarmCount; ++nn) {
        const std::wstring p = L"Alarm" + TwoDigits(nn);
        AlarmEntry& a = Alarms[nn];
        items.push_back(TextItem(alarm, p + L"TimeHM", a.TimeHM));  // not a time: never armed, kept as stored
        items.push_back(TextItem(alarm, p + L"Message", a.Message));
        items.push_back(TextItem(alarm, p + L"Soundfile", a.Soundfile));
        items.push_back(NumberItem(alarm, p + L"SoundCheck", a.SoundCheck));
        // TimerSetType above 1 fires as an alarm does: kept as stored.
        items.push_back(NumberItem(alarm, p + L"TimerSetType", a.TimerSetType));
    }

    const wchar_t* menu = L"Menu";
    items.push_back(NumberItem(menu, L"StopCheck", StopCheck, Form::StrictNumber));
    items.push_back(NumberItem(menu, L"TopWindowCheck", TopWindowCheck, Form::StrictNumber));
    items.push_back(NumberItem(menu, L"AutoChaingChara", AutoChaingChara, Form::StrictNumber));

    const wchar_t* browse = L"Browse";
    items.push_back(TextItem(browse, L"AppExeDir", AppExeDir));
    items.push_back(TextItem(browse, L"WavSoundDir", WavSoundDir));
    items.push_back(TextItem(browse, L"IconfileDir", IconfileDir));
    items.push_back(TextItem(browse, L"WallPaperDir", WallPaperDir));
    items.push_back(TextItem(browse, L"AnimeIcoDir", AnimeIcoDir));
    return items;
}

// One value written; the system's code of the failure, or ERROR_SUCCESS.
LONG WriteValue(const std::wstring& section, const std::wstring& name, const std::wstring& value) {
    RegKey key;
    const std::wstring path = kSettingsKey + section;
    const LONG opened =
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr);
    if (opened != ERROR_SUCCESS) return opened;
    // Stored through the wide API so that Japanese text reads back the same whatever the
    // system's display language is.
    return SetRegistryValue(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// A stored value; nothing when it is not there (no key, no value, or unreadable).
std::optional<std::wstring> ReadStored(const std::wstring& section, const std::wstring& name) {
    RegKey key;
    const std::wstring path = kSettingsKey + section;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return std::nullopt;
    // Any length: ask for the size first and retry when the value grew in between.
    std::vector<wchar_t> buf(256);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        const LONG rc = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buf.data()), &size);
        if (rc == ERROR_MORE_DATA) {
            buf.resize(size / sizeof(wchar_t) + 2);
            continue;
        }
        if (rc != ERROR_SUCCESS) return std::nullopt;
        // A number typed into the registry as a DWORD means that number.
        if (type == REG_DWORD && size == sizeof(DWORD)) {
            std::int32_t n;
            memcpy(&n, buf.data(), sizeof n);
            return std::to_wstring(n);
        }
        // Cut and trimmed on the wide text itself: a round trip through code page 932
        // would damage every character it lacks, and the next save would store the damage.
        const std::wstring text(buf.data(), size / sizeof(wchar_t));
        return TrimSpaces(CutAtNul(text));
    }
    return std::nullopt;
}

// The sections below the product key, root first.
const wchar_t* const kSections[] = {L"", L"Control", L"Profile", L"Launcher", L"Alarm", L"Menu", L"Browse"};

// Anything stored at all: a value in the product key or in one of its sections. A store
// that lost some values (Version too) is a damaged store, not a first start.
bool AnythingStored() {
    for (const wchar_t* section : kSections) {
        RegKey key;
        const std::wstring path = kSettingsKey + std::wstring(section);
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) continue;
        DWORD values = 0;
        if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
            values > 0)
            return true;
    }
    return false;
}

DWORD SaveAll() {
    LONG first = WriteValue(L"", L"Version", kVersionText);
    for (const Item& item : StoredItems()) {
        if (!item.get) continue;
        const std::optional<std::wstring> text = item.get();
        if (!text) continue;
        const LONG rc = WriteValue(item.section, item.name, *text);
        if (first == ERROR_SUCCESS) first = rc;
    }
    return static_cast<DWORD>(first);
}

}  // namespace

SetValueCall SetRegistryValue = &RegSetValueExW;

void WriteSetting(const std::wstring& section, const std::wstring& name, const std::wstring& value) {
    WriteValue(section, name, value);  // a failure is not reported here
}

std::wstring ReadSetting(const std::wstring& section, const std::wstring& name) {
    return ReadStored(section, name).value_or(std::wstring());
}

DWORD SaveSettings() { return SaveAll(); }

void SayNotSaved(HWND owner, DWORD error) {
    host::prompts().ShowMessage(owner, L"設定を保存できませんでした。\r" + SystemErrorText(error), kAppTitle,
                                MB_OK | MB_ICONEXCLAMATION);
}

bool SaveSettingsOrSay(HWND owner) {
    const DWORD error = SaveSettings();
    if (error == ERROR_SUCCESS) return true;
    SayNotSaved(owner, error);
    return false;
}

LoadOutcome LoadSettings() {
    HWND owner = SettingsPlaceWindow;
    if (!AnythingStored()) {
        SaveAll();
        host::help().ShowHelpContents(owner, HelpFilePath);
        return LoadOutcome::FirstStart;
    }
    // A value in error is repaired and the rest is still read: one damaged value must not
    // send every setting stored after it back to its start value. A lost Version is such
    // a value: the store is written again with it.
    bool failed = ReadSetting(L"", L"Version").empty();
    for (const Item& item : StoredItems()) {
        if (!item.set) continue;
        const std::optional<std::wstring> text = ReadStored(item.section, item.name);
        if (text) {
            if (!item.set(*text)) failed = true;
        } else if (item.form == Form::StrictNumber) {
            failed = true;  // keeps its start value, and the set is stored again
        }
        // Any other value that is not there keeps its start value (a save cut short leaves
        // the values after it unwritten: 0 would be a balloon that never closes).
    }
    if (failed) {
        g_placeAsRead = true;
        SaveAll();
        g_placeAsRead = false;
        host::help().ShowHelpContents(owner, HelpFilePath);
        return LoadOutcome::Repaired;
    }
    return LoadOutcome::Loaded;
}

}  // namespace kesomaru
