#include "core/numbers.h"
#include "core/paths.h"
#include "core/strings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>

namespace kesomaru {
namespace {

TEST(Bytes, LengthsCountShiftJisBytes) {
    struct Case { const wchar_t* text; int bytes; };
    const Case cases[] = {
        {L"", 0},
        {L"ABC", 3},
        {L"巡回中AB", 8},        // three Japanese characters and two ASCII letters
        {L"ｹｿﾏﾙ", 4},           // half-width katakana take one byte each
        {L"ｹｿﾏﾙ巡回中!", 11},
    };
    for (const Case& c : cases) EXPECT_EQ(AnsiLen(c.text), c.bytes) << WideToUtf8(c.text);
}

TEST(Bytes, CutsTakeBytesNotCharacters) {
    EXPECT_EQ(AnsiLeft(L"AB巡回", 4), L"AB巡");
    EXPECT_EQ(AnsiRight(L"AB巡回", 4), L"巡回");
    EXPECT_EQ(AnsiRight(L"AB巡回", 5), L"B巡回");
    EXPECT_EQ(AnsiRight(L"AB", 9), L"AB");
    EXPECT_EQ(AnsiMid(L"AB巡回CD", 3, 4), L"巡回");
    EXPECT_EQ(AnsiMid(L"AB巡回CD", 5), L"回CD");
    EXPECT_EQ(AnsiLeft(L"AB", 10), L"AB");
    EXPECT_EQ(AnsiLeft(L"AB", 0), L"");
    EXPECT_EQ(AnsiLeft(L"AB", -1), L"");
    EXPECT_EQ(AnsiMid(L"AB", 0, 1), L"");
    EXPECT_EQ(AnsiMid(L"AB", 3), L"");
    // Two full-width letters cut at 3 bytes: the first whole, the second split in half.
    const std::wstring half = AnsiLeft(L"ＡＢ", 3);
    ASSERT_FALSE(half.empty());
    EXPECT_EQ(half[0], L'Ａ');
    EXPECT_NE(half, L"ＡＢ");
    EXPECT_EQ(AnsiLen(half.substr(0, 1)), 2);
}

TEST(Bytes, FindSearchesBytes) {
    EXPECT_EQ(AnsiFind(L"ケソマル.ICO", L"."), 9);
    EXPECT_EQ(AnsiFind(L"abcabc", L"c"), 3);
    EXPECT_EQ(AnsiFind(4, L"abcabc", L"c"), 6);
    EXPECT_EQ(AnsiFind(L"abc", L"x"), 0);
    EXPECT_EQ(AnsiFind(20, L"abc", L"a"), 0);  // start beyond the text
    EXPECT_EQ(AnsiFind(0, L"abc", L"a"), 0);
    // "ソ" is 0x83 0x5C in Shift-JIS: a backslash search finds its second byte.
    EXPECT_EQ(AnsiFind(L"ソ", L"\\"), 2);
}

// Counting and cutting go by code page 932 bytes, but a character the code page lacks
// is never changed into another.
TEST(Bytes, CharactersOutsideTheCodePageSurviveCuts) {
    EXPECT_EQ(AnsiLen(L"Zoë"), 3);
    EXPECT_EQ(AnsiLen(L"😀"), 2);                   // a '?' for each half of the pair
    EXPECT_EQ(AnsiLeft(L"Zoë巡回", 5), L"Zoë巡");
    EXPECT_EQ(AnsiRight(L"C:\\소리", 3), L"\\소리");
    EXPECT_EQ(AnsiMid(L"a😀b펭귄c", 2, 3), L"😀b");
    EXPECT_EQ(AnsiMid(L"a😀b펭귄c", 5), L"펭귄c");
    EXPECT_EQ(AnsiLeftWhole(L"AB巡回", 3), L"AB");    // never half a character
    EXPECT_EQ(AnsiLeftWhole(L"Zoë😀x", 5), L"Zoë😀");
    EXPECT_EQ(AnsiLeftWhole(L"abc", 9), L"abc");
    // A '?' is found where it is, not where a lacking character stands.
    EXPECT_EQ(AnsiFind(L"Zoë?", L"?"), 4);
    EXPECT_EQ(AnsiFind(L"x펭귄y", L"귄"), 3);
    EXPECT_EQ(AnsiFind(L"x펭귄y", L"y"), 4);
    EXPECT_EQ(WithBackslash(L"C:\\Users\\Zoë"), L"C:\\Users\\Zoë\\");
    EXPECT_EQ(CutAtNul(std::wstring(L"Zoë😀\0x", 6)), L"Zoë😀");
}

// A directory and a name are joined by the last character: a folder ending in a double-byte
// character whose second byte is 0x5C (表, ソ, 能, 予, 十) still gets its backslash.
TEST(Paths, AFolderAndANameAreJoinedByTheLastCharacter) {
    struct Case { const wchar_t* dir; const wchar_t* withBackslash; const wchar_t* joined; };
    const Case cases[] = {
        {L"C:\\WINDOWS", L"C:\\WINDOWS\\", L"C:\\WINDOWS\\TOVURI95.HLP"},
        {L"C:\\Kesomaru\\一覧表", L"C:\\Kesomaru\\一覧表\\", L"C:\\Kesomaru\\一覧表\\TOVURI95.HLP"},
        {L"D:\\ソ", L"D:\\ソ\\", L"D:\\ソ\\TOVURI95.HLP"},
        {L"D:\\機能", L"D:\\機能\\", L"D:\\機能\\TOVURI95.HLP"},
        {L"D:\\予\\十", L"D:\\予\\十\\", L"D:\\予\\十\\TOVURI95.HLP"},
        {L"C:\\Kesomaru\\一覧表\\", L"C:\\Kesomaru\\一覧表\\", L"C:\\Kesomaru\\一覧表\\TOVURI95.HLP"},
        {L"C:\\", L"C:\\", L"C:\\TOVURI95.HLP"},
        {L"", L"\\", L"\\TOVURI95.HLP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithBackslash(c.dir), c.withBackslash) << WideToUtf8(c.dir);
        EXPECT_EQ(JoinPath(c.dir, L"TOVURI95.HLP"), c.joined) << WideToUtf8(c.dir);
    }
    // The second byte really is the backslash's: the byte rule would have taken it for one.
    EXPECT_EQ(static_cast<unsigned char>(ToAnsi(L"表").back()), 0x5C);
}

TEST(Paths, CutAtNul) {
    EXPECT_EQ(CutAtNul(L"abc"), L"abc");
    EXPECT_EQ(CutAtNul(std::wstring(L"ab\0cd", 5)), L"ab");
    EXPECT_EQ(CutAtNul(std::wstring(L"\0cd", 3)), L"");
}

TEST(Paths, WindowsDirAndIniEntries) {
    const std::wstring w = WindowsDir();
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[1], L':');
    EXPECT_NE(w.back(), L'\\');

    EXPECT_EQ(SystemIniValue(L"boot", L"no.such.key.here"), L"unknown");
}

TEST(Numbers, LeadingAndWholeNumbers) {
    struct Case { const wchar_t* text; bool leading; double value; bool whole; };
    const Case cases[] = {
        {L"12", true, 12, true},
        {L"-1", true, -1, true},
        {L"2.5", true, 2.5, true},
        {L"  7 ", true, 7, true},
        {L"10abc", true, 10, false},
        {L"abc", false, 0, false},
        {L"", false, 0, false},
        {L"1e3", true, 1000, true},
        {L".5", true, 0.5, true},
        {L"-", false, 0, false},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(LeadingNumber(c.text, v), c.leading) << WideToUtf8(c.text);
        if (c.leading) {
            EXPECT_DOUBLE_EQ(v, c.value) << WideToUtf8(c.text);
        }
        EXPECT_EQ(WholeNumber(c.text, v), c.whole) << WideToUtf8(c.text);
    }
}

TEST(Numbers, AlarmTimes) {
    struct Case { const wchar_t* text; bool valid; int seconds; };
    const Case cases[] = {
        {L"10:00", true, 36000},  {L"9:05", true, 32700},   {L"23:59", true, 86340},
        {L"00:00", true, 0},      {L" 7:30 ", true, 27000}, {L"24:00", false, 0},
        {L"25:99", false, 0},     {L"10:60", false, 0},     {L"ab", false, 0},
        {L"１０:００", false, 0}, {L"", false, 0},          {L"1:2", false, 0},
        {L"10:000", false, 0},    {L"-1:00", false, 0},     {L"100:00", false, 0},
        {L":00", false, 0},       {L"10:", false, 0},       {L"10.00", false, 0},
        {L"10:0a", false, 0},     {L"+1:00", false, 0},     {L"1 :00", false, 0},
    };
    for (const Case& c : cases) {
        int seconds = -1;
        EXPECT_EQ(ParseTimeHM(c.text, seconds), c.valid) << WideToUtf8(c.text);
        if (c.valid) {
            EXPECT_EQ(seconds, c.seconds) << WideToUtf8(c.text);
        } else {
            EXPECT_EQ(seconds, -1) << WideToUtf8(c.text);  // untouched
        }
    }
}

TEST(Numbers, RoundingIsHalfToEvenWithRangeChecks) {
    struct Case { double in; double out; };
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {0.5, 0}, {1.5, 2}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;

    std::int16_t s = 0;
    EXPECT_TRUE(RoundToInteger(32767.4, s));
    EXPECT_EQ(s, 32767);
    EXPECT_FALSE(RoundToInteger(32767.5, s));
    EXPECT_FALSE(RoundToInteger(-32769.0, s));
    std::int32_t l = 0;
    EXPECT_TRUE(RoundToInteger(40000.0, l));
    EXPECT_EQ(l, 40000);
    EXPECT_TRUE(RoundToInteger(2147483647.0, l));
    EXPECT_FALSE(RoundToInteger(2147483648.0, l));
    // The 64-bit maximum has no double of its own: 2^63 is the nearest, and beyond the type.
    std::int64_t ll = 0;
    EXPECT_FALSE(RoundToInteger(9223372036854775807.0, ll));
    EXPECT_TRUE(RoundToInteger(-9223372036854775808.0, ll));
    EXPECT_EQ(ll, INT64_MIN);
}

// A stored number as a command number 0..10: anything but a whole number in range is
// refused before it is ever converted.
TEST(Numbers, WholeIntegerInRefusesWhatIsNoWholeNumberInRange) {
    struct Case { std::wstring text; int out; };  // -1: refused
    const Case cases[] = {
        {L"0", 0},       {L"10", 10},      {L" 7 ", 7},     {L"7.0", 7},     {L"1e1", 10},
        {L"", -1},       {L"abc", -1},     {L"7x", -1},     {L"11", -1},     {L"-1", -1},
        {L"7.5", -1},    {L"1e300", -1},   {L"-1e300", -1}, {L"1e999", -1},  {L"１", -1},
        {std::wstring(100000, L'9'), -1},  {L"4294967303", -1},  // 2^32 + 7: no wrap to 7
    };
    for (const Case& c : cases) {
        int out = -1;
        const bool ok = WholeIntegerIn(c.text, 0, 10, out);
        EXPECT_EQ(ok, c.out >= 0) << WideToUtf8(c.text.substr(0, 20));
        EXPECT_EQ(out, c.out) << WideToUtf8(c.text.substr(0, 20));
    }
}

}  // namespace
}  // namespace kesomaru
