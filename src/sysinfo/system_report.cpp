/*
 * Turns raw system values into display texts and judges what is typed as the low-space threshold.
 * The functions hold no state: callers pass in the values and get the text back. Small formatters
 * feed larger ones, so SurveyLine joins DriveTypeLabel, GroupedDigits and RightAlignedInBytes into
 * one line.
 */
#include "sysinfo/system_report.h"

#include "core/numbers.h"
#include "core/strings.h"

#include <cmath>

namespace kesomaru {

// Each prefix is nine full-width characters with its colon, so the values line up in a fixed-pitch
// font. Entry 0 is a null pointer and must not be made into a string.
const std::array<const wchar_t*, 13> kSystemIfoPrefix = {
    nullptr,
    L"ＣＰＵ　　　　　：",
    L"全メモリ容量　　：",
    L"使用可能メモリ　：",
    L"仮想メモリサイズ：",
    L"使用可能スワップ：",
    L"ビデオドライバ　：",
    L"解　像　度　　　：",
    L"表　示　色　　　：",
    L"マ　ウ　ス　　　：",
    L"ネットワーク　　：",
    L"言　語　　　　　：",
    L"キーボード　　　：",
};
const wchar_t* const kNoMouse = L"マ　ウ　ス無し";

// On another platform id the name and word size stay empty, leaving just the version.
std::wstring OsText(const host::OsVersion& v) {
    std::wstring name, word;
    if (v.platformId == VER_PLATFORM_WIN32_WINDOWS || v.platformId == VER_PLATFORM_WIN32_NT) {
        name = v.platformId == VER_PLATFORM_WIN32_WINDOWS ? L"Windows 95" : L"Windows NT";
        word = std::to_wstring(v.wordBits) + L"ﾋﾞｯﾄ";
    }
    std::wstring minor = std::to_wstring(v.minor);
    if (minor.size() < 2) minor = L"0" + minor;
    return name + L"  ﾊﾞｰｼﾞｮﾝ " + std::to_wstring(v.major) + L"." + minor + L"  " + word;
}

std::wstring ProcessorText(DWORD processorType) {
    return processorType < 487 ? std::to_wstring(processorType) : std::wstring(L"Pentium");
}

// The division drops the remainder: 2047 bytes give "1 KB".
std::wstring KiloText(std::uint64_t bytes) { return std::to_wstring(bytes / 1024) + L" KB"; }

std::int32_t ColourCount(int planes, int bitsPerPixel) {
    // A 32-bit display keeps 24 bits of colour; the fourth byte is no colour, and counting
    // it would overflow into "0色" on every display of today.
    if (bitsPerPixel == 32) bitsPerPixel = 24;
    // Worked out wide, then held to what a signed 32-bit count can say.
    const double count = planes * std::pow(2.0, bitsPerPixel);
    // The test is negated so that a NaN would fail it too, and the cast below gets only values
    // that fit. One plane at 24 bits gives 16777216; at 31 bits it gives 2147483648, one too many,
    // so 0.
    if (!(count >= -2147483648.0 && count <= 2147483647.0)) return 0;
    return static_cast<std::int32_t>(RoundHalfEven(count));
}

std::wstring DriverText(const std::wstring& value) { return value.empty() ? std::wstring(L"unknown") : value; }

std::wstring DriverLine(const std::wstring& iniValue, const std::wstring& today) {
    return DriverText(iniValue.empty() ? today : iniValue);
}

std::wstring MouseText(int buttons, bool wheel) {
    if (buttons <= 0) return {};
    return std::to_wstring(buttons) + L"ボタン" + (wheel ? L" ホイール付き" : L"");
}

std::wstring KeyboardText(int type, int subtype) {
    switch (type) {
    case 0: return {};
    case 1: return L"PC/XT 83 キーボード";
    case 2: return L"Olivetti 102 キーボード";
    case 3: return L"PC/AT 84 キーボード";
    case 4: return L"101/102 キーボード";
    case 5: return L"Nokia 1050 キーボード";
    case 6: return L"Nokia 9140 キーボード";
    // The Japanese keyboard's subtype 2 is the 106/109-key layout; the others are older makes.
    case 7: return subtype == 2 ? L"日本語 106/109 キーボード" : L"日本語キーボード";
    case 8: return L"韓国語キーボード";
    case 0x51: return L"HID キーボード";
    default: return L"キーボード (種類 " + std::to_wstring(type) + L")";
    }
}

std::wstring DriveTypeLabel(UINT type) {
    switch (type) {
    case 0: return L"?             : ";
    case 1: return L"Not Exist     : ";
    case 2: return L"Floppy Disk   : ";
    case 3: return L"Hard Disk     : ";
    case 4: return L"NetWork Drive : ";
    case 5: return L"CD-ROM        : ";
    case 6: return L"RAM Disk      : ";
    default: return L"              : ";
    }
}

std::wstring GroupedDigits(std::uint64_t n) {
    const std::wstring digits = std::to_wstring(n);
    std::wstring out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. Without i > 0, 123456 would start with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += L',';
        out += digits[i];
    }
    return out;
}

std::wstring RightAlignedInBytes(const std::wstring& text, int bytes) {
    const int len = AnsiLen(text);
    // Leaving here keeps bytes - len from going negative, which the unsigned cast below would turn
    // into a huge count.
    if (len > bytes) return AnsiRight(text, bytes);
    return std::wstring(static_cast<std::size_t>(bytes - len), L' ') + text;
}

std::wstring SurveyLine(const std::wstring& entry, UINT type, bool readable, std::uint64_t freeBytes) {
    std::wstring drive = entry.substr(0, 2);
    if (!drive.empty()) CharUpperBuffW(drive.data(), static_cast<DWORD>(drive.size()));
    const std::wstring free = readable ? GroupedDigits(freeBytes) + L"ﾊﾞｲﾄ" : std::wstring(L"媒体無し");
    // The half-width kana take one byte each, so "123,456,789ﾊﾞｲﾄ" is 15 bytes and gets three
    // spaces in front.
    return drive + L" " + DriveTypeLabel(type) + RightAlignedInBytes(free, 18);
}

ThresholdOutcome ThresholdEntry(const std::wstring& text, std::int16_t current) {
    double v = 0;
    // A NaN would slip past both range tests below, so it is refused here.
    if (!WholeNumber(text, v) || std::isnan(v)) return {false, std::to_wstring(current), current};
    ThresholdOutcome out{true, text, 0};
    if (v < 0) {
        out.boxText = L"0";
        v = 0;
    } else if (v > 100) {
        out.boxText = L"100";
        v = 100;
    }
    // The clamp has to come first so that the value fits 16 bits: 250 is stored and shown as 100,
    // while a number in range stays in the box as typed.
    RoundToInteger(v, out.value);
    return out;
}

}  // namespace kesomaru
