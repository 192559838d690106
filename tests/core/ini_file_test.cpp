// Member information files: code page 932 bytes whatever the system's code page, and
// nothing of an existing file touched but the entry written.
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/strings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace kesomaru {
namespace {

// Works on one file in the temp directory, deleted before and after each test. path_ is a full
// path, because a bare name would be looked up in the Windows directory.
class MemberFile : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        path_ = std::wstring(tmp) + L"kesomaru_test.ici";
        DeleteFileW(path_.c_str());
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }

    // Writes raw bytes, so a test decides line ends, byte order mark and code page itself. A
    // failed ASSERT in here ends this helper only, not the test that called it.
    void Put(const std::string& bytes) const {
        const HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }
    // Takes any path, for the test whose file is not path_. It reads block by block until a read
    // brings nothing, and answers "(missing)" when the file cannot be opened.
    static std::string Bytes(const std::wstring& path) {
        std::string bytes;
        const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "(missing)";
        char buf[4096];
        DWORD got = 0;
        while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
        CloseHandle(h);
        return bytes;
    }
    std::string Bytes() const { return Bytes(path_); }

    std::wstring path_;
};

TEST_F(MemberFile, ANewFileHoldsShiftJisBytesWithoutAMark) {
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Name"), L"");  // no file yet
    // The first argument chooses the direction: 0 reads the entry and returns it, 1 writes it.
    ProfileString(1, path_, L"Profile", L"Name", L"隊員ｹｿﾏﾙ");
    ProfileString(1, path_, L"Files", L"Icon1", L"C:\\ICONS\\猫1.ICO");
    // Two bytes for each kanji (91 E0, 88 F5), one for each half-width katakana (B9 BF CF D9), and
    // a blank line before the second section. The literal is split after \x4c because a hex escape
    // would swallow the 1 that follows.
    EXPECT_EQ(Bytes(), "[Profile]\r\nName=\x91\xe0\x88\xf5\xb9\xbf\xcf\xd9\r\n"
                       "\r\n[Files]\r\nIcon1=C:\\ICONS\\\x94\x4c" "1.ICO\r\n");
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Name"), L"隊員ｹｿﾏﾙ");
    EXPECT_EQ(ProfileString(0, path_, L"Files", L"Icon1"), L"C:\\ICONS\\猫1.ICO");
}

TEST_F(MemberFile, WritingAnEntryKeepsEveryOtherLine) {
    // Mixes what a file edited by hand may hold: a comment, blanks around an equals sign, both
    // kinds of line end, a line that is no entry, and a last line without an end.
    const std::string before =
        "; made by hand\r\n"
        "[Kesomaru IconIniformation]\r\n"
        "Vertion=Version 1.2\r\n"
        "\r\n"
        "[Files]\r\n"
        "Icon1 = C:\\\x83\x5c\\A1.ICO\r\n"  // "ソ": its second byte is a backslash
        "Icon2=C:\\A2.ICO\r\n"
        "[Other]\n"
        "x = 1\n"
        "junk line";
    Put(before);
    // Section and key are found whatever their case, and only the value on that line changes.
    ASSERT_TRUE(WriteProfileEntry(path_, L"FILES", L"icon2", L"C:\\B2.ICO"));
    // A new key goes below the last entry of its section, here between Icon2 and [Other], not to
    // the end of the file.
    ASSERT_TRUE(WriteProfileEntry(path_, L"Files", L"Icon3", L"C:\\B3.ICO"));
    // A new section goes to the end. The unfinished last line gets its line end first, otherwise
    // the blank line and the header would run on from "junk line".
    ASSERT_TRUE(WriteProfileEntry(path_, L"Profile", L"Move", L"4"));
    EXPECT_EQ(Bytes(),
              "; made by hand\r\n"
              "[Kesomaru IconIniformation]\r\n"
              "Vertion=Version 1.2\r\n"
              "\r\n"
              "[Files]\r\n"
              "Icon1 = C:\\\x83\x5c\\A1.ICO\r\n"
              "Icon2=C:\\B2.ICO\r\n"  // the key keeps its own spelling
              "Icon3=C:\\B3.ICO\r\n"
              "[Other]\n"
              "x = 1\n"
              "junk line\r\n"
              "\r\n"
              "[Profile]\r\n"
              "Move=4\r\n");
    EXPECT_EQ(ProfileString(0, path_, L"files", L"ICON1"), L"C:\\ソ\\A1.ICO");
    EXPECT_EQ(ProfileString(0, path_, L"Other", L"X"), L"1");
    EXPECT_EQ(ProfileString(0, path_, L"Other", L"missing"), L"");
    EXPECT_EQ(ProfileString(0, path_, L"Missing", L"x"), L"");
}

TEST_F(MemberFile, AFileWrittenByTheSystemsAnsiFunctionsIsRead) {
    const std::string file = WideToUtf8(path_);  // the temp path is ASCII here
    ASSERT_TRUE(WritePrivateProfileStringA("Files", "Icon1", "C:\\ICONS\\DOG1.ICO", file.c_str()));
    // Two ways to store blanks: inside quotes they survive the reading, which takes off the quotes
    // alone, while the bare value of Name below loses them.
    ASSERT_TRUE(WritePrivateProfileStringA("Profile", "Message", "\"  quoted  \"", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Profile", "Name", " spaced ", file.c_str()));
    EXPECT_EQ(ProfileString(0, path_, L"FILES", L"icon1"), L"C:\\ICONS\\DOG1.ICO");
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Message"), L"  quoted  ");  // as the system reads it
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Name"), L"spaced");

    // And the system reads what we write.
    ASSERT_TRUE(WriteProfileEntry(path_, L"Control", L"Move", L"7"));
    char buf[32] = {};
    GetPrivateProfileStringA("control", "MOVE", "", buf, sizeof buf, file.c_str());
    EXPECT_STREQ(buf, "7");
    // The entry the system wrote itself must still be there for it after our write to the same
    // file.
    GetPrivateProfileStringA("Files", "Icon1", "", buf, sizeof buf, file.c_str());
    EXPECT_STREQ(buf, "C:\\ICONS\\DOG1.ICO");
}

TEST_F(MemberFile, ABareFileNameLivesInTheWindowsDirectory) {
    const std::wstring name = L"kesomaru_bare_test.ici";
    const std::wstring inWindows = WithBackslash(WindowsDir()) + name;
    // A file left by an earlier run would keep its other entries and spoil the exact comparison of
    // bytes below.
    DeleteFileW(inWindows.c_str());
    EXPECT_EQ(ProfilePath(name), inWindows);
    ProfileString(1, name, L"Files", L"Icon1", L"C:\\A1.ICO");
    EXPECT_EQ(Bytes(inWindows), "[Files]\r\nIcon1=C:\\A1.ICO\r\n");
    EXPECT_EQ(ProfileString(0, name, L"Files", L"Icon1"), L"C:\\A1.ICO");
    // Where the system's own functions look for it too.
    wchar_t buf[64] = {};
    GetPrivateProfileStringW(L"Files", L"Icon1", L"", buf, 64, name.c_str());
    EXPECT_STREQ(buf, L"C:\\A1.ICO");
    DeleteFileW(inWindows.c_str());
}

// Puts the mark FF FE in front of the characters as they lie in memory, which on Windows is UTF-16
// with the low byte first. The length is passed to append because each ASCII character has a zero
// byte that would otherwise end the text.
std::string Utf16File(const std::wstring& text) {
    std::string bytes = "\xff\xfe";
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return bytes;
}

TEST_F(MemberFile, AnOlderUtf16FileIsReadAndWrittenBackAsShiftJis) {
    Put(Utf16File(L"[Files]\r\nIcon1=C:\\猫\\CAT1.ICO\r\n[Profile]\r\nName=ﾆｬﾓﾝ\r\n"));
    EXPECT_EQ(ProfileString(0, path_, L"Files", L"Icon1"), L"C:\\猫\\CAT1.ICO");
    EXPECT_EQ(ProfileString(0, path_, L"profile", L"name"), L"ﾆｬﾓﾝ");
    // Writing one entry converts the whole file: the mark is gone, 猫 has become 94 4C, and the
    // half-width name takes one byte a character.
    ASSERT_TRUE(WriteProfileEntry(path_, L"Profile", L"Move", L"3"));
    EXPECT_EQ(Bytes(), "[Files]\r\nIcon1=C:\\\x94\x4c\\CAT1.ICO\r\n[Profile]\r\nName=\xc6\xac\xd3\xdd\r\nMove=3\r\n");

    // One whose text the code page cannot carry is still read exactly, and left as it is
    // rather than damaged by a write.
    const std::string older = Utf16File(L"[Files]\r\nIcon1=C:\\Users\\Zoë\\😀1.ICO\r\n");
    Put(older);
    EXPECT_EQ(ProfileString(0, path_, L"Files", L"Icon1"), L"C:\\Users\\Zoë\\😀1.ICO");
    // The new entry is plain ASCII. The refusal is for the old text around it, which would have to
    // be converted along with it.
    EXPECT_FALSE(WriteProfileEntry(path_, L"Profile", L"Move", L"3"));
    EXPECT_EQ(Bytes(), older);
}

TEST_F(MemberFile, WhatTheFormatCannotCarryIsRefused) {
    Put("[Profile]\r\nName=A\r\n");
    const std::string before = Bytes();
    struct Case { const wchar_t* section; const wchar_t* key; const wchar_t* value; };
    // All three parts are checked: a value must fit the code page and stay on one line, a key must
    // not be empty or hold an equals sign, and a section name must not hold the bracket that
    // closes its header.
    const Case cases[] = {
        {L"Profile", L"Name", L"Zoë"},         // not in code page 932: would read back as another text
        {L"Profile", L"Name", L"펭귄"},
        {L"Profile", L"Name", L"😀"},
        {L"Profile", L"Name", L"two\r\nlines"}, // would make a line of its own
        {L"Profile", L"", L"x"},
        {L"Profile", L"a=b", L"x"},
        {L"Pro]file", L"Name", L"x"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WriteProfileEntry(path_, c.section, c.key, c.value)) << WideToUtf8(c.value);
        // A refusal comes before the file is touched, so its bytes are compared and not just the
        // one entry.
        EXPECT_EQ(Bytes(), before) << WideToUtf8(c.value);
    }
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Name"), L"A");
}

TEST_F(MemberFile, EntriesAreReadUpTo255BytesOfWholeCharacters) {
    std::string wide;
    // 150 characters of two bytes make 300 bytes. The limit of 255 falls inside the 128th
    // character, so the reader stops after 127, which is 254 bytes.
    for (int i = 0; i < 150; ++i) wide += "\x8f\x84";  // "巡"
    Put("[Profile]\r\nLong=" + std::string(300, 'x') + "\r\nWide=" + wide + "\r\n");
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Long"), std::wstring(255, L'x'));
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Wide"), std::wstring(127, L'巡'));  // 254 bytes
    // So a longer value is never written: it would read back cut.
    const std::string before = Bytes();
    // Both refused values are 256 bytes long, one over the limit: 256 single-byte characters here,
    // 128 double-byte ones on the next line.
    EXPECT_FALSE(WriteProfileEntry(path_, L"Profile", L"Name", std::wstring(256, L'x')));
    EXPECT_FALSE(WriteProfileEntry(path_, L"Profile", L"Name", std::wstring(128, L'巡')));
    EXPECT_EQ(Bytes(), before);
    // 127 times 2 plus 1 is exactly 255 bytes, the longest value that is accepted.
    ASSERT_TRUE(WriteProfileEntry(path_, L"Profile", L"Name", std::wstring(127, L'巡') + L"x"));
    EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Name"), std::wstring(127, L'巡') + L"x");
}

// What the reader takes off (blanks around a value, a pair of quotes) is kept by quoting.
TEST_F(MemberFile, ValuesReadBackExactly) {
    // Blanks and a tab at the ends, pairs of quotes that belong to the text, a lone quote, two
    // quotes that do not match, and nothing at all. Each value replaces the one before it under
    // the same key.
    for (const wchar_t* value : {L" やあ ", L"\tタブ", L"\"引用\"", L"'x'", L"\"", L"'a\"", L"", L"a \"b\" c"}) {
        ASSERT_TRUE(WriteProfileEntry(path_, L"Profile", L"Message", value)) << WideToUtf8(value);
        EXPECT_EQ(ProfileString(0, path_, L"Profile", L"Message"), value) << WideToUtf8(value);
    }
    ASSERT_TRUE(WriteProfileEntry(path_, L"Profile", L"Message", L" hi "));
    // Shows the quoting in the file itself: the blanks of " hi " are kept because the writer put a
    // pair of quotes around them.
    EXPECT_EQ(Bytes(), "[Profile]\r\nMessage=\" hi \"\r\n");
}

}  // namespace
}  // namespace kesomaru
