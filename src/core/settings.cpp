#include "core/settings.h"

#include "core/numbers.h"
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

// Reads a stored number into target. False when the value is an error (a strict number
// that is empty or not a number, a number beyond the type's range); target then keeps its
// start value, or takes the item's repair when it has one, so the load can read on.
template <typename T>
bool SetNumber(T& target, const std::wstring& text, SettingForm form, const SettingRepair& repair) {
    double v = 0;
    bool isNumber = true;
    if (form == SettingForm::StrictNumber)
        isNumber = WholeNumber(text, v);
    else if (!LeadingNumber(text, v))
        v = 0;
    T value{};
    const bool ok = isNumber && RoundToInteger(v, value);
    switch (repair.kind) {
    case SettingRepair::None:
        if (ok) target = value;
        break;
    case SettingRepair::Clamp: {
        const double r = RoundHalfEven(v);
        if (ok && value >= repair.low && value <= repair.high)
            target = value;
        else if (isNumber && !std::isnan(r))  // also numbers beyond the type, 99999 or 1e999
            target = static_cast<T>(std::clamp(r, repair.low, repair.high));
        break;  // no number at all (a strict text, 0e999) keeps the start value
    }
    case SettingRepair::StartValue:
        target = ok && value >= repair.low && value <= repair.high ? value : static_cast<T>(repair.startValue);
        break;
    }
    return ok;
}

template <typename T>
SettingItem MakeNumberItem(const wchar_t* section, std::wstring name, T& target, SettingForm form,
                           SettingRepair repair) {
    return {section, std::move(name), form,
            [&target]() -> std::optional<std::wstring> { return std::to_wstring(target); },
            [&target, form, repair](const std::wstring& text) { return SetNumber(target, text, form, repair); }};
}

// True while the load stores a repaired set.
bool g_placeAsRead = false;

std::function<SettingsList()> g_list;

SettingsList StoredItems() { return g_list ? g_list() : SettingsList{}; }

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
    for (const SettingItem& item : StoredItems()) {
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

SettingRepair ClampInto(double low, double high) { return {SettingRepair::Clamp, low, high, 0}; }
SettingRepair StartValueOutside(double low, double high, double startValue) {
    return {SettingRepair::StartValue, low, high, startValue};
}

SettingItem NumberItem(const wchar_t* section, std::wstring name, std::int16_t& target, SettingForm form,
                       SettingRepair repair) {
    return MakeNumberItem(section, std::move(name), target, form, repair);
}

SettingItem NumberItem(const wchar_t* section, std::wstring name, std::int32_t& target, SettingForm form,
                       SettingRepair repair) {
    return MakeNumberItem(section, std::move(name), target, form, repair);
}

SettingItem TextItem(const wchar_t* section, std::wstring name, std::wstring& target) {
    return {section, std::move(name), SettingForm::Text,
            [&target]() -> std::optional<std::wstring> { return target; },
            [&target](const std::wstring& text) {
                target = text;
                return true;
            }};
}

bool ReadStoredNumber(std::int32_t& target, const std::wstring& text) {
    return SetNumber(target, text, SettingForm::Number, SettingRepair{});
}

void UseSettingsList(std::function<SettingsList()> list) { g_list = std::move(list); }

bool SavingRepairedLoad() { return g_placeAsRead; }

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
    if (!AnythingStored()) {
        SaveAll();
        return LoadOutcome::FirstStart;
    }
    // A value in error is repaired and the rest is still read: one damaged value must not
    // send every setting stored after it back to its start value. A lost Version is such
    // a value: the store is written again with it.
    bool failed = ReadSetting(L"", L"Version").empty();
    for (const SettingItem& item : StoredItems()) {
        if (!item.set) continue;
        const std::optional<std::wstring> text = ReadStored(item.section, item.name);
        if (text) {
            if (!item.set(*text)) failed = true;
        } else if (item.form == SettingForm::StrictNumber) {
            failed = true;  // keeps its start value, and the set is stored again
        }
        // Any other value that is not there keeps its start value (a save cut short leaves
        // the values after it unwritten: 0 would be a balloon that never closes).
    }
    if (failed) {
        g_placeAsRead = true;
        SaveAll();
        g_placeAsRead = false;
        return LoadOutcome::Repaired;
    }
    return LoadOutcome::Loaded;
}

}  // namespace kesomaru
