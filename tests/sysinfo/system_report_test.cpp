// The texts of the system-information window, apart from any window.
#include "core/strings.h"
#include "sysinfo/system_report.h"

#include <gtest/gtest.h>

namespace kesomaru {
namespace {

// Only the platform id picks the name, so version 4.10 still reads "Windows 95". The major number
// is printed as it is, while the minor is padded to at least two digits and never cut: 0 gives
// "00", 3 gives "03", 123 stays "123". The blanks around a missing name or word size remain.
TEST(SystemReport, OperatingSystemText) {
    struct Case {
        host::OsVersion v;
        const wchar_t* text;
    };
    const Case cases[] = {
        {{VER_PLATFORM_WIN32_WINDOWS, 4, 0, 32}, L"Windows 95  ﾊﾞｰｼﾞｮﾝ 4.00  32ﾋﾞｯﾄ"},
        {{VER_PLATFORM_WIN32_NT, 4, 0, 32}, L"Windows NT  ﾊﾞｰｼﾞｮﾝ 4.00  32ﾋﾞｯﾄ"},
        {{VER_PLATFORM_WIN32_WINDOWS, 4, 10, 32}, L"Windows 95  ﾊﾞｰｼﾞｮﾝ 4.10  32ﾋﾞｯﾄ"},
        {{VER_PLATFORM_WIN32_NT, 10, 0, 64}, L"Windows NT  ﾊﾞｰｼﾞｮﾝ 10.00  64ﾋﾞｯﾄ"},
        {{VER_PLATFORM_WIN32_NT, 6, 3, 64}, L"Windows NT  ﾊﾞｰｼﾞｮﾝ 6.03  64ﾋﾞｯﾄ"},
        {{VER_PLATFORM_WIN32_NT, 5, 123, 32}, L"Windows NT  ﾊﾞｰｼﾞｮﾝ 5.123  32ﾋﾞｯﾄ"},
        // Win32s and anything newer: neither a name nor a word size.
        {{VER_PLATFORM_WIN32s, 3, 10, 32}, L"  ﾊﾞｰｼﾞｮﾝ 3.10  "},
        {{7, 1, 0, 64}, L"  ﾊﾞｰｼﾞｮﾝ 1.00  "},
    };
    for (const Case& c : cases) EXPECT_EQ(OsText(c.v), c.text) << c.v.platformId << " " << c.v.major << "." << c.v.minor;
}

TEST(SystemReport, ProcessorMemoryAndColours) {
    EXPECT_EQ(ProcessorText(386), L"386");
    EXPECT_EQ(ProcessorText(486), L"486");
    // 487 is the first value past 486 and pins the boundary: from there the number no longer
    // appears in the text.
    EXPECT_EQ(ProcessorText(487), L"Pentium");
    EXPECT_EQ(ProcessorText(586), L"Pentium");
    EXPECT_EQ(ProcessorText(8664), L"Pentium");

    EXPECT_EQ(KiloText(0), L"0 KB");
    // The division by 1024 drops the remainder, so 1023 bytes count as nothing.
    EXPECT_EQ(KiloText(1023), L"0 KB");
    EXPECT_EQ(KiloText(16777216), L"16384 KB");
    // This is 2 to the 35th, whose low 32 bits are all zero. Arithmetic cut to 32 bits would show
    // "0 KB".
    EXPECT_EQ(KiloText(34359738368ull), L"33554432 KB") << "no separators, no 32-bit wrap";

    struct Case {
        int planes, bits;
        std::int32_t count;
    };
    // The count is planes times 2 to the power of bits: four planes of 4 bits give 4 x 16 = 64. A
    // product too large for the signed 32-bit count gives 0, as 2 x 2^30 does. 32 bits is the
    // exception and counts as 2^24.
    const Case cases[] = {
        {1, 1, 2},  {1, 4, 16}, {4, 4, 64}, {1, 8, 256}, {1, 16, 65536}, {1, 24, 16777216},
        {1, 30, 1073741824},
        {1, 31, 0},  // 2147483648 is one past what the count holds
        {2, 30, 0}, {1, 32, 16777216}, {1, 64, 0},  // 32 bits: 24 of colour
    };
    for (const Case& c : cases) EXPECT_EQ(ColourCount(c.planes, c.bits), c.count) << c.planes << "x2^" << c.bits;

    EXPECT_EQ(DriverText(L""), L"unknown");
    EXPECT_EQ(DriverText(L"vga.drv"), L"vga.drv");
}

// System.ini first, then what the system says today, "unknown" only when both are silent.
TEST(SystemReport, DriverLinesFallBackToTodaysAnswer) {
    struct Line {
        const wchar_t *ini, *today, *shown;
    };
    const Line lines[] = {
        {L"vga.drv", L"NVIDIA GeForce RTX 3060", L"vga.drv"},
        {L"", L"NVIDIA GeForce RTX 3060", L"NVIDIA GeForce RTX 3060"},
        {L"", L"", L"unknown"},
    };
    for (const Line& l : lines) EXPECT_EQ(DriverLine(l.ini, l.today), l.shown) << WideToUtf8(l.ini) << "|" << WideToUtf8(l.today);

    struct Mouse {
        int buttons;
        bool wheel;
        const wchar_t* text;
    };
    // Without a positive button count the text is empty, even when a wheel is reported.
    const Mouse mice[] = {{3, true, L"3ボタン ホイール付き"}, {2, false, L"2ボタン"}, {5, true, L"5ボタン ホイール付き"},
                          {0, true, L""}, {-1, false, L""}};
    for (const Mouse& m : mice) EXPECT_EQ(MouseText(m.buttons, m.wheel), m.text) << m.buttons << " " << m.wheel;

    struct Keyboard {
        int type, subtype;
        const wchar_t* text;
    };
    // The subtype changes the wording for type 7, where 2 names the layout and 0 does not, but
    // makes no difference for type 4. Type 0 gives an empty text, and an unlisted type such as 42
    // is shown by its number.
    const Keyboard keyboards[] = {
        {7, 2, L"日本語 106/109 キーボード"}, {7, 0, L"日本語キーボード"}, {4, 0, L"101/102 キーボード"},
        {4, 2, L"101/102 キーボード"},         {8, 3, L"韓国語キーボード"}, {0x51, 0, L"HID キーボード"},
        {0, 2, L""},                           {42, 1, L"キーボード (種類 42)"},
    };
    for (const Keyboard& k : keyboards) EXPECT_EQ(KeyboardText(k.type, k.subtype), k.text) << k.type << "/" << k.subtype;
}

TEST(SystemReport, PrefixesAreNineWideCharactersEndingInAColon) {
    EXPECT_EQ(kSystemIfoPrefix[0], nullptr);
    // Entry 0 is null and must not be made into a std::wstring, so the loop starts at 1.
    for (int i = 1; i <= 12; ++i) {
        const std::wstring p = kSystemIfoPrefix[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.size(), 9u) << i;
        // Nine characters of two bytes each make 18. One half-width character among them would
        // bring this to 17.
        EXPECT_EQ(AnsiLen(p), 18) << i << ": full-width only";
        EXPECT_EQ(p.back(), L'：') << i;
    }
    EXPECT_EQ(std::wstring(kSystemIfoPrefix[9]).substr(0, 5), L"マ　ウ　ス");
    EXPECT_EQ(std::wstring(kNoMouse), L"マ　ウ　ス無し");
}

TEST(DiskSurvey, DriveTypeLabelsAreSixteenWide) {
    // The position in the array is the drive type as GetDriveType numbers it, for example 3 for a
    // hard disk and 5 for a CD-ROM.
    const wchar_t* const labels[] = {L"?             : ", L"Not Exist     : ", L"Floppy Disk   : ",
                                     L"Hard Disk     : ", L"NetWork Drive : ", L"CD-ROM        : ",
                                     L"RAM Disk      : "};
    for (UINT t = 0; t <= 6; ++t) EXPECT_EQ(DriveTypeLabel(t), labels[t]) << t;
    // An unlisted type keeps the column width with a blank label. 0xFFFFFFFF would be -1 in a
    // signed comparison and could slip past an upper limit.
    for (UINT t : {7u, 100u, 0xFFFFFFFFu}) EXPECT_EQ(DriveTypeLabel(t), L"              : ") << t;
    for (UINT t = 0; t <= 7; ++t) EXPECT_EQ(DriveTypeLabel(t).size(), 16u) << t;
}

TEST(DiskSurvey, FreeSpaceGroupedAndRightAlignedInEighteenBytes) {
    struct Grouped {
        std::uint64_t n;
        const wchar_t* text;
    };
    // 999 and 1000 lie on either side of the first comma, and 100000 must not get one in front.
    // The last row is the largest 64-bit number.
    const Grouped grouped[] = {{0, L"0"},           {7, L"7"},
                               {999, L"999"},       {1000, L"1,000"},
                               {100000, L"100,000"}, {1234567, L"1,234,567"},
                               {123456789, L"123,456,789"}, {18446744073709551615ull, L"18,446,744,073,709,551,615"}};
    for (const Grouped& g : grouped) EXPECT_EQ(GroupedDigits(g.n), g.text) << g.n;

    struct Line {
        const wchar_t* entry;
        UINT type;
        bool readable;
        std::uint64_t free;
        const wchar_t* line;
    };
    // Only the drive letter is taken from the entry, in upper case. "123,456,789" and its
    // four-byte unit fill 15 of 18 bytes, so three blanks go in front. A readable disk with
    // nothing free shows 0, not the missing-medium text.
    const Line lines[] = {
        {L"c: [SYSTEM]", 3, true, 123456789, L"C: Hard Disk     :    123,456,789ﾊﾞｲﾄ"},
        {L"a:", 2, false, 0, L"A: Floppy Disk   :           媒体無し"},
        {L"d:", 5, true, 0, L"D: CD-ROM        :              0ﾊﾞｲﾄ"},
        // Longer than the field: only its last eighteen bytes.
        {L"z:", 4, true, 18446744073709551615ull, L"Z: NetWork Drive : 73,709,551,615ﾊﾞｲﾄ"},
        {L"e:", 3, true, 99999999999999ull, L"E: Hard Disk     : 99,999,999,999ﾊﾞｲﾄ"},
    };
    for (const Line& l : lines) {
        const std::wstring got = SurveyLine(l.entry, l.type, l.readable, l.free);
        EXPECT_EQ(got, l.line) << l.entry;
        EXPECT_EQ(AnsiLen(got), 2 + 1 + 16 + 18) << l.entry;
    }
    // Width is counted in bytes: four full-width characters take 8, leaving room for one blank in
    // 9.
    EXPECT_EQ(RightAlignedInBytes(L"媒体無し", 9), L" 媒体無し");
    EXPECT_EQ(RightAlignedInBytes(L"", 3), L"   ");
}

TEST(ThresholdBox, NumbersAreClampedAndRoundedOthersRefused) {
    struct Case {
        const wchar_t* text;
        bool accepted;
        const wchar_t* box;
        std::int16_t value;
    };
    // No accepted row ends in 30, so a refused entry can be told from one that was taken.
    const std::int16_t current = 30;
    // A refused entry gives back the current value as both text and number. An accepted one keeps
    // the text as typed, blanks included, unless clamping to 0..100 replaces it. Halves round to
    // the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. A number too large for a double,
    // such as 1e400, is still clamped to 100.
    const Case cases[] = {
        {L"abc", false, L"30", 30},
        {L"", false, L"30", 30},
        {L"   ", false, L"30", 30},
        {L"-", false, L"30", 30},
        {L"12abc", false, L"30", 30},
        {L"250", true, L"100", 100},
        {L"100", true, L"100", 100},
        {L"0", true, L"0", 0},
        {L"-5", true, L"0", 0},
        {L"7", true, L"7", 7},
        {L" 15 ", true, L" 15 ", 15},
        {L"12.5", true, L"12.5", 12},
        {L"13.5", true, L"13.5", 14},
        {L"1e2", true, L"1e2", 100},
        {L"1e400", true, L"100", 100},
        {L"99999999999999999999", true, L"100", 100},
    };
    for (const Case& c : cases) {
        const ThresholdOutcome o = ThresholdEntry(c.text, current);
        EXPECT_EQ(o.accepted, c.accepted) << "'" << WideToUtf8(c.text) << "'";
        // The text and the number are checked apart because they may differ: the box keeps "12.5"
        // while the value is 12.
        EXPECT_EQ(o.boxText, c.box) << "'" << WideToUtf8(c.text) << "'";
        EXPECT_EQ(o.value, c.value) << "'" << WideToUtf8(c.text) << "'";
    }
}

}  // namespace
}  // namespace kesomaru
