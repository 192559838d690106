// The member information file: what is written, byte for byte, what is kept of a file
// that was there, and how a file made elsewhere (or damaged) reads back.
#include "character/patrol_state.h"
#include "core/atomic_file.h"
#include "core/state.h"
#include "core/strings.h"
#include "preparation/member_file.h"
#include "support/reset_state.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kesomaru {
namespace {

std::optional<std::string> ReadAll(const std::wstring& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string data(static_cast<size_t>(GetFileSize(h, nullptr)), '\0');
    DWORD got = 0;
    if (!data.empty()) ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
    CloseHandle(h);
    return data;
}

void WriteAll(const std::wstring& path, const std::string& bytes) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot write the fixture";
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

// Code page 932 bytes of a text, as a file made by the program (or by hand) holds them.
std::string Sjis(const std::wstring& text) {
    std::string bytes;
    EXPECT_TRUE(ToAnsiExact(text, bytes));
    return bytes;
}

class MemberFile : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        dir = std::wstring(temp) + L"kmf" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir.c_str(), nullptr);
        file = dir + L"\\ネコ1.ici";
        DeleteFileW(file.c_str());
    }
    void TearDown() override {
        SetAtomicWriteFault({});
        DeleteFileW(file.c_str());
        RemoveDirectoryW(dir.c_str());
    }

    // A member whose texts hold double-byte characters, one whose second byte is a
    // backslash ("ソ", "表") and half-width katakana.
    void SetMember() {
        ProfileNewIcons[0] = L"C:\\ｱｲｺﾝ\\ソフト表1.ICO";
        ProfileNewIcons[1] = L"C:\\ｱｲｺﾝ\\ソフト表2.ico";
        MemberProfile& m = Members[6];
        m.SpeedMove = 7;
        m.SpeedSecnd = 42;
        m.Name = L"ミケ";
        m.Message = L"こんにちは ﾐｹ だよ！";
        m.TokuiWaza = L"10";
        m.Soundfile = L"C:\\音\\にゃー.wav";
    }

    std::wstring dir, file;
};

TEST_F(MemberFile, NewFileHasTheSectionsInOrderAndReadsBackExactly) {
    SetMember();
    ASSERT_FALSE(MemberFileIO(0, file));

    const std::string expected = Sjis(
        L"[Kesomaru IconIniformation]\r\nVertion=Version 1.2\r\n\r\n"
        L"[Files]\r\nIcon1=C:\\ｱｲｺﾝ\\ソフト表1.ICO\r\nIcon2=C:\\ｱｲｺﾝ\\ソフト表2.ico\r\n\r\n"
        L"[Control]\r\nMove=7\r\nAnimate=42\r\n\r\n"
        L"[Profile]\r\nName=ミケ\r\nMessage=こんにちは ﾐｹ だよ！\r\nWork=10\r\nSound=C:\\音\\にゃー.wav\r\n");
    EXPECT_EQ(ReadAll(file), expected) << "code page 932, no byte-order mark";

    const MemberProfile written = Members[6];
    Members[6] = MemberProfile{};
    ProfileNewIcons[0] = ProfileNewIcons[1] = L"";
    ASSERT_FALSE(MemberFileIO(1, file));
    EXPECT_EQ(ProfileNewIcons[0], L"C:\\ｱｲｺﾝ\\ソフト表1.ICO");
    EXPECT_EQ(ProfileNewIcons[1], L"C:\\ｱｲｺﾝ\\ソフト表2.ico");
    const MemberProfile& m = Members[6];
    EXPECT_EQ(m.SpeedMove, written.SpeedMove);
    EXPECT_EQ(m.SpeedSecnd, written.SpeedSecnd);
    EXPECT_EQ(m.Name, written.Name);
    EXPECT_EQ(m.Message, written.Message);
    EXPECT_EQ(m.TokuiWaza, written.TokuiWaza);
    EXPECT_EQ(m.Soundfile, written.Soundfile);
}

// Mirrored frames are marked under Files; an unmirrored member writes no mark (its file
// is as older versions write it) but takes back a mark the file has. Read back, a file
// without the mark is not mirrored.
TEST_F(MemberFile, TheMirroringIsMarkedAndReadBack) {
    SetMember();
    ProfileNewIconsMirror = kTrue;
    ASSERT_FALSE(MemberFileIO(0, file));
    const std::string written = *ReadAll(file);
    EXPECT_NE(written.find(Sjis(L"[Files]\r\nIcon1=C:\\ｱｲｺﾝ\\ソフト表1.ICO\r\nIcon2=C:\\ｱｲｺﾝ\\ソフト表2.ico\r\nMirror=1\r\n")),
              std::string::npos)
        << written;
    ProfileNewIconsMirror = kFalse;
    ASSERT_FALSE(MemberFileIO(1, file));
    EXPECT_EQ(ProfileNewIconsMirror, kTrue);

    ProfileNewIconsMirror = kFalse;
    ASSERT_FALSE(MemberFileIO(0, file));
    EXPECT_NE(ReadAll(file)->find("Mirror=0\r\n"), std::string::npos);
    ProfileNewIconsMirror = kTrue;
    ASSERT_FALSE(MemberFileIO(1, file));
    EXPECT_EQ(ProfileNewIconsMirror, kFalse);

    WriteAll(file, Sjis(L"[Files]\r\nIcon1=C:\\a1.ico\r\nIcon2=C:\\a2.ico\r\n"));
    ProfileNewIconsMirror = kTrue;
    ASSERT_FALSE(MemberFileIO(1, file));
    EXPECT_EQ(ProfileNewIconsMirror, kFalse) << "a file without the mark";
    for (const wchar_t* entry : {L"", L"1", L"-1", L"0", L"yes", L"2x", L"はい"}) {
        MemberFileContent content;
        WriteAll(file, Sjis(std::wstring(L"[Files]\r\nMirror=") + entry + L"\r\n"));
        ASSERT_EQ(ReadMemberFile(file, content), 0u);
        const std::wstring e = entry;
        EXPECT_EQ(content.mirror, e == L"1" || e == L"-1" || e == L"2x") << WideToUtf8(e);
    }
}

TEST_F(MemberFile, WritingOverAFileKeepsEverythingElseByteForByte) {
    // A file someone edited: a comment, a section of their own, a key of their own in
    // [Profile], old values, LF-only line ends and a last line without one.
    WriteAll(file, Sjis(L"; 手で書いたメモ\n[Mine]\nColor=赤\n\n[profile]\nName=旧い名前\nColor=青\n"
                        L"[Files]\nIcon1=D:\\old1.ico\nIcon2=D:\\old2.ico"));
    SetMember();
    ASSERT_FALSE(MemberFileIO(0, file));
    const std::string expected = Sjis(
        L"; 手で書いたメモ\n[Mine]\nColor=赤\n\n[profile]\nName=ミケ\nColor=青\n"
        L"Message=こんにちは ﾐｹ だよ！\r\nWork=10\r\nSound=C:\\音\\にゃー.wav\r\n"
        L"[Files]\nIcon1=C:\\ｱｲｺﾝ\\ソフト表1.ICO\nIcon2=C:\\ｱｲｺﾝ\\ソフト表2.ico\r\n\r\n"
        L"[Kesomaru IconIniformation]\r\nVertion=Version 1.2\r\n\r\n"
        L"[Control]\r\nMove=7\r\nAnimate=42\r\n");
    EXPECT_EQ(ReadAll(file), expected);
}

TEST_F(MemberFile, AWriteTheFileCannotTakeFails) {
    SetMember();
    // No such directory; the path is a directory; a name the code page lacks (it would
    // read back as another text).
    EXPECT_TRUE(MemberFileIO(0, dir + L"\\no such dir\\x.ici"));
    EXPECT_TRUE(MemberFileIO(0, dir));
    Members[6].Name = L"Zoë 😺";
    EXPECT_TRUE(MemberFileIO(0, file));
}

// A file edited by hand: a comment, a section and a key of the user's own, old values.
const wchar_t kEdited[] = L"; 手で書いたメモ\r\n[Mine]\r\nColor=赤\r\n\r\n[Files]\r\nIcon1=D:\\old1.ico\r\nIcon2=D:\\old2.ico\r\n"
                          L"[Control]\r\nMove=2\r\nAnimate=20\r\n[Profile]\r\nName=旧い名前\r\nColor=青\r\nMessage=旧\r\n";

// A value the file cannot carry as it is refuses the whole write: nothing of the member
// reaches the file, however far down the list the value is.
TEST_F(MemberFile, ARefusedValueLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"long icon path", [] { ProfileNewIcons[1] = L"C:\\" + std::wstring(250, L'd') + L"\\X2.ICO"; }},
        {"name outside code page 932", [] { Members[6].Name = L"Zoë"; }},
        {"greeting with a line break", [] { Members[6].Message = L"やあ\r\nまたね"; }},
        {"greeting over 255 bytes", [] { Members[6].Message = std::wstring(128, L'猫'); }},
        {"sound path with a line feed", [] { Members[6].Soundfile = L"C:\\a\n[Files]\nIcon1=C:\\evil.ico"; }},
    };
    for (const Case& c : cases) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (existed ? ", over a file" : ", no file yet"));
            DeleteFileW(file.c_str());
            if (existed) WriteAll(file, Sjis(kEdited));
            SetMember();
            c.spoil();
            EXPECT_TRUE(MemberFileIO(0, file));
            EXPECT_EQ(ReadAll(file), existed ? std::optional<std::string>(Sjis(kEdited)) : std::nullopt);
        }
    }
}

// A write that fails on the way (a full disk, a dropped network drive) leaves the old file
// whole, the user's own sections with it.
TEST_F(MemberFile, AWriteThatFailsOnTheWayLeavesTheOldFileWhole) {
    const AtomicWriteFault faults[] = {
        {.failAfterBytes = 0}, {.failAfterBytes = 40}, {.failAfterBytes = 200}, {.failFlush = true}, {.failReplace = true}};
    for (const AtomicWriteFault& fault : faults) {
        SCOPED_TRACE(fault.failAfterBytes);
        WriteAll(file, Sjis(kEdited));
        SetMember();
        SetAtomicWriteFault(fault);
        EXPECT_TRUE(MemberFileIO(0, file));
        SetAtomicWriteFault({});
        EXPECT_EQ(ReadAll(file), Sjis(kEdited));
    }
    // And with the disk well again, one write of the whole member.
    ASSERT_FALSE(MemberFileIO(0, file));
    const std::string after = *ReadAll(file);
    EXPECT_NE(after.find(Sjis(L"[Mine]\r\nColor=赤\r\n")), std::string::npos);
    EXPECT_NE(after.find(Sjis(L"Name=ミケ\r\nColor=青\r\nMessage=こんにちは ﾐｹ だよ！\r\n")), std::string::npos);
}

TEST_F(MemberFile, AFileThatCannotBeReadIsAFailedReadThatChangesNothing) {
    SetMember();
    const MemberProfile before = Members[6];
    const std::wstring icon0 = ProfileNewIcons[0];
    auto unchanged = [&] {
        EXPECT_EQ(ProfileNewIcons[0], icon0);
        EXPECT_EQ(Members[6].Name, before.Name);
        EXPECT_EQ(Members[6].Message, before.Message);
        EXPECT_EQ(Members[6].SpeedMove, before.SpeedMove);
        EXPECT_EQ(Members[6].Soundfile, before.Soundfile);
    };
    WriteAll(file, Sjis(L"[Files]\r\nIcon1=C:\\a1.ico\r\n[Profile]\r\nName=タマ\r\n"));
    {
        SCOPED_TRACE("locked by an editor");
        const HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        MemberFileContent content;
        EXPECT_EQ(ReadMemberFile(file, content), static_cast<unsigned long>(ERROR_SHARING_VIOLATION));
        EXPECT_TRUE(MemberFileIO(1, file));
        CloseHandle(lock);
        unchanged();
    }
    {
        SCOPED_TRACE("removed");
        EXPECT_TRUE(MemberFileIO(1, dir + L"\\missing.ici"));
        unchanged();
    }
    {
        SCOPED_TRACE("a device");
        EXPECT_TRUE(MemberFileIO(1, dir + L"\\CON.ici"));
        EXPECT_TRUE(MemberFileIO(0, dir + L"\\COM1.ici"));
        unchanged();
    }
    {
        SCOPED_TRACE("a directory");
        EXPECT_TRUE(MemberFileIO(1, dir));
        unchanged();
    }
    {
        SCOPED_TRACE("over the size limit");
        WriteAll(file, Sjis(L"[Profile]\r\nName=タマ\r\n;") + std::string(1 << 20, 'x'));
        MemberFileContent content;
        EXPECT_EQ(ReadMemberFile(file, content), static_cast<unsigned long>(ERROR_FILE_TOO_LARGE));
        EXPECT_TRUE(MemberFileIO(1, file));
        unchanged();
    }
}

TEST_F(MemberFile, AMissingKeyReadsAsAnEmptyText) {
    // Only some keys there, the mark section missing: the others read empty, the speeds
    // stay as they were.
    SetMember();
    WriteAll(file, Sjis(L"[Files]\r\nIcon2=C:\\b2.ico\r\n[Profile]\r\nName=タマ\r\n"));
    EXPECT_FALSE(MemberFileIO(1, file));
    EXPECT_EQ(ProfileNewIcons[0], L"");
    EXPECT_EQ(ProfileNewIcons[1], L"C:\\b2.ico");
    const MemberProfile& m = Members[6];
    EXPECT_EQ(m.SpeedMove, 7);
    EXPECT_EQ(m.SpeedSecnd, 42);
    EXPECT_EQ(m.Name, L"タマ");
    EXPECT_EQ(m.Message, L"");
    EXPECT_EQ(m.TokuiWaza, L"");
    EXPECT_EQ(m.Soundfile, L"");
}

// The speeds are the numbers their entries start with, rounded (a half to the even
// neighbour). One that is no number or lies outside the slider's range keeps the speed
// the member had: it never reaches the walk.
TEST_F(MemberFile, SpeedsAreTheLeadingNumbersWithinTheSlidersRange) {
    struct Case {
        const char* move;
        const char* animate;
        std::int16_t speedMove, speedSecnd;
    };
    const Case cases[] = {
        {"5", "30", 5, 30},
        {" 3 steps", "12ms", 3, 12},
        {"7.6", "2.5", 8, 2},
        {"10", "100", 10, 100},
        {"1", "1", 1, 1},
        {"fast", "", 6, 50},
        {"0", "0", 6, 50},
        {"11", "101", 6, 50},
        {"0.4", "100.5", 6, 100},  // rounds to 0; to 100, the even neighbour
        {"-4", "-1", 6, 50},
        {"１０", "1e1", 6, 10},  // full-width digits are no number
        {"99999", "1e300", 6, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Move=") + c.move + " Animate=" + c.animate);
        ResetState();
        Members[6].SpeedMove = 6;
        Members[6].SpeedSecnd = 50;
        Members[6].Name = L"before";
        WriteAll(file, "[Control]\r\nMove=" + Sjis(Utf8ToWide(c.move)) + "\r\nAnimate=" + c.animate +
                           "\r\n[Profile]\r\nName=after\r\n");
        EXPECT_FALSE(MemberFileIO(1, file));
        EXPECT_EQ(Members[6].SpeedMove, c.speedMove);
        EXPECT_EQ(Members[6].SpeedSecnd, c.speedSecnd);
        EXPECT_EQ(Members[6].Name, L"after");
    }
}

// A sound that names a device is never taken: it would be opened at every greeting.
TEST_F(MemberFile, ASoundNamingADeviceIsNotTaken) {
    for (const wchar_t* sound : {L"\\\\.\\COM1", L"\\\\?\\C:\\a.wav", L"C:\\wav\\NUL.wav"}) {
        SetMember();
        WriteAll(file, Sjis(L"[Profile]\r\nName=タマ\r\nSound=") + Sjis(sound) + "\r\n");
        EXPECT_FALSE(MemberFileIO(1, file));
        EXPECT_EQ(Members[6].Soundfile, L"") << WideToUtf8(sound);
        EXPECT_EQ(Members[6].Name, L"タマ");
    }
    WriteAll(file, Sjis(L"[Profile]\r\nSound=\\\\host\\share\\bow.wav\r\n"));
    EXPECT_FALSE(MemberFileIO(1, file));
    EXPECT_EQ(Members[6].Soundfile, L"\\\\host\\share\\bow.wav") << "the picker asks about these";
}

}  // namespace
}  // namespace kesomaru
