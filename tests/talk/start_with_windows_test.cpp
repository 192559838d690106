// The Run key's value for this program: how it is written, read back and recognised; and
// the registry side that writes it, on a scratch key of the test prefix.
#include "core/strings.h"
#include "host/desktop_settings.h"
#include "talk/start_with_windows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace kesomaru {
namespace {

// Checks the text functions on plain strings first, then the settings class against the live
// registry of the current user. The text half works in both directions: a path becomes a stored
// value, and stored values are parsed back to a path and compared with this one. The registry half
// sends the same built value through create, read and delete, and each step relies on the state
// left by the one before, so their order matters.
const std::wstring kProgram = L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE";

TEST(StartWithWindows, TheValueIsThePathInQuotes) {
    EXPECT_EQ(RunValueFor(kProgram), L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE\"");
    EXPECT_EQ(ProgramInRunValue(RunValueFor(kProgram)), kProgram) << "read back whole, spaces and all";
}

TEST(StartWithWindows, WhatAStoredValueNames) {
    struct Case {
        const wchar_t* value;
        const wchar_t* program;  // the path read out of it
        bool ours;               // names kProgram
    };
    // With an opening quote the path runs to the next quote, or to the end if there is none, so
    // the /min argument drops off while two leading quotes give an empty path. Without a quote the
    // whole trimmed text is the path, spaces included. Letter case is kept when reading but
    // ignored when matching, and the .bak row shows that a matching prefix is not enough.
    const Case cases[] = {
        {L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE\"", L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE", true},
        {L"  \"c:\\program files\\kesomaru\\tovuri95.exe\"  ", L"c:\\program files\\kesomaru\\tovuri95.exe", true},
        {L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE\" /min", L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE", true},
        {L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE", L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE", true},
        {L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE", L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE", true},
        {L"\tC:\\PROGRAM FILES\\KESOMARU\\TOVURI95.EXE\t", L"C:\\PROGRAM FILES\\KESOMARU\\TOVURI95.EXE", true},
        {L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE.bak\"", L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE.bak", false},
        {L"\"D:\\Kesomaru\\TOVURI95.EXE\"", L"D:\\Kesomaru\\TOVURI95.EXE", false},
        {L"\"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE", L"", false},
        {L"", L"", false},
        {L"   ", L"", false},
        {L"\"", L"", false},
        {L"\"\"", L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramInRunValue(c.value), c.program) << "[" << WideToUtf8(c.value) << "]";
        EXPECT_EQ(RunValueNamesProgram(c.value, kProgram), c.ours) << "[" << WideToUtf8(c.value) << "]";
    }
    // A program whose own path could not be read is named by nothing, not even an empty value.
    EXPECT_FALSE(RunValueNamesProgram(L"\"\"", L""));
    // Both sides are equal here, so a bare string comparison would answer true; an empty program
    // path has to be ruled out separately.
    EXPECT_FALSE(RunValueNamesProgram(L"", L""));
}

// The real registry side, on a key of its own in the test prefix.
class RealRunKey : public ::testing::Test {
protected:
    const std::wstring parent = L"Software\\mizel\\KesomaruTest";
    const std::wstring key = parent + L"\\Run";
    // Clears what an interrupted run may have left, since the test starts from a missing key. The
    // result is ignored because having nothing to delete is the normal case.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, parent.c_str()); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, parent.c_str()); }
    host::RealDesktopSettings real;
};

TEST_F(RealRunKey, AMissingKeyIsMadeOnlyWhenAskedFor) {
    // A marker text, to show that a failed read leaves the caller's string alone.
    std::wstring value = L"untouched";
    EXPECT_FALSE(real.ReadUserText(key, L"Kesomaru", value));
    EXPECT_EQ(value, L"untouched");
    EXPECT_FALSE(real.WriteUserText(key, L"Kesomaru", L"x")) << "the plain write makes no key";
    EXPECT_TRUE(real.DeleteUserValue(key, L"Kesomaru")) << "no key: the value is gone already";

    // SetUp removed the parent as well, so this call has to make both levels of the path. The
    // plain write after it succeeds only because the key now exists.
    EXPECT_TRUE(real.WriteUserTextCreating(key, L"Kesomaru", RunValueFor(kProgram)));
    EXPECT_TRUE(real.WriteUserText(key, L"Other", L"C:\\other.exe"));
    ASSERT_TRUE(real.ReadUserText(key, L"Kesomaru", value));
    EXPECT_EQ(value, L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE\"");

    EXPECT_TRUE(real.DeleteUserValue(key, L"Kesomaru"));
    // With the key present, reading an absent value succeeds and gives empty text, unlike the
    // missing key above, which fails.
    ASSERT_TRUE(real.ReadUserText(key, L"Kesomaru", value));
    EXPECT_EQ(value, L"");
    // That read cannot tell a removed value from an empty one, so the registry is asked directly.
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &k), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(k, L"Kesomaru", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND)
        << "removed, not emptied";
    RegCloseKey(k);
    ASSERT_TRUE(real.ReadUserText(key, L"Other", value));
    EXPECT_EQ(value, L"C:\\other.exe") << "the other values stay";
    EXPECT_TRUE(real.DeleteUserValue(key, L"Kesomaru")) << "already gone";
}

}  // namespace
}  // namespace kesomaru
