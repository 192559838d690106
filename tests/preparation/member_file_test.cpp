// The member information file: what is written, byte for byte, what is kept of a file
// that was there, and how a file made elsewhere (or damaged) reads back.
#include "core/state.h"
#include "core/strings.h"
#include "preparation/member_file.h"
#include "support/reset_state.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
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

TEST_F(MemberFile, AMissingFileOrKeyReadsAsEmptyTexts) {
    SetMember();
    EXPECT_FALSE(MemberFileIO(1, dir + L"\\missing.ici"));
    for (const std::wstring& icon : ProfileNewIcons) EXPECT_EQ(icon, L"");
    const MemberProfile& m = Members[6];
    EXPECT_EQ(m.SpeedMove, 0);
    EXPECT_EQ(m.SpeedSecnd, 0);
    EXPECT_EQ(m.Name, L"");
    EXPECT_EQ(m.Message, L"");
    EXPECT_EQ(m.TokuiWaza, L"");
    EXPECT_EQ(m.Soundfile, L"");

    // Only some keys there, the mark section missing: the others read empty.
    SetMember();
    WriteAll(file, Sjis(L"[Files]\r\nIcon2=C:\\b2.ico\r\n[Profile]\r\nName=タマ\r\n"));
    EXPECT_FALSE(MemberFileIO(1, file));
    EXPECT_EQ(ProfileNewIcons[0], L"");
    EXPECT_EQ(ProfileNewIcons[1], L"C:\\b2.ico");
    EXPECT_EQ(m.SpeedMove, 0);
    EXPECT_EQ(m.Name, L"タマ");
    EXPECT_EQ(m.Message, L"");
    EXPECT_EQ(m.Soundfile, L"");
}

// The speeds are the numbers their entries start with, rounded (a half to the even
// neighbour); no number gives 0. A number too big for a speed stops the read there.
TEST_F(MemberFile, SpeedsAreTheLeadingNumbers) {
    struct Case {
        const char* move;
        const char* animate;
        bool failed;
        std::int16_t speedMove, speedSecnd;
        bool restRead;  // name and the rest read
    };
    const Case cases[] = {
        {"5", "30", false, 5, 30, true},
        {" 3 steps", "12ms", false, 3, 12, true},
        {"fast", "", false, 0, 0, true},
        {"7.6", "2.5", false, 8, 2, true},
        {"3.5", "-4", false, 4, -4, true},
        {"１０", "1e1", false, 0, 10, true},  // full-width digits are no number
        {"99999", "20", true, 6, 50, false},
        {"4", "1e300", true, 4, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Move=") + c.move + " Animate=" + c.animate);
        ResetState();
        Members[6].SpeedMove = 6;
        Members[6].SpeedSecnd = 50;
        Members[6].Name = L"before";
        WriteAll(file, "[Control]\r\nMove=" + Sjis(Utf8ToWide(c.move)) + "\r\nAnimate=" + c.animate +
                           "\r\n[Profile]\r\nName=after\r\n");
        EXPECT_EQ(MemberFileIO(1, file), c.failed);
        EXPECT_EQ(Members[6].SpeedMove, c.speedMove);
        EXPECT_EQ(Members[6].SpeedSecnd, c.speedSecnd);
        EXPECT_EQ(Members[6].Name, c.restRead ? L"after" : L"before");
    }
}

}  // namespace
}  // namespace kesomaru
