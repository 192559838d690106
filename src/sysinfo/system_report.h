// The texts of the system-information window: the report lines of the system page and
// the survey lines and threshold rule of the disk page. No window code here.
#pragma once

#include "host/host.h"

#include <array>
#include <cstdint>
#include <string>

namespace kesomaru {

// The prefixes of SystemIfo(1) to SystemIfo(12) (index 0 has none).
extern const std::array<const wchar_t*, 13> kSystemIfoPrefix;
// The whole caption of SystemIfo(9) when the system has no mouse.
extern const wchar_t* const kNoMouse;

// "Windows 95  ﾊﾞｰｼﾞｮﾝ 4.00  32ﾋﾞｯﾄ": name, version with a two-digit minor, word size.
std::wstring OsText(const host::OsVersion& v);
// The processor type as digits below 487, "Pentium" from there up.
std::wstring ProcessorText(DWORD processorType);
// Bytes as whole kilobytes: "16384 KB".
std::wstring KiloText(std::uint64_t bytes);
// Planes times 2 to the bits per pixel, 0 when that does not fit a signed 32-bit count.
std::int32_t ColourCount(int planes, int bitsPerPixel);
// A System.ini value as shown: "unknown" for a missing or empty one.
std::wstring DriverText(const std::wstring& value);
// A driver line: the System.ini value where there is one, otherwise what the system says
// today, and "unknown" only when neither has an answer.
std::wstring DriverLine(const std::wstring& iniValue, const std::wstring& today);
// The mouse as the system describes it today: "3ボタン ホイール付き"; "" without a count.
std::wstring MouseText(int buttons, bool wheel);
// The keyboard's type and subtype in words: "日本語 106/109 キーボード"; "" for type 0.
std::wstring KeyboardText(int type, int subtype);

// The drive-type label of GetDriveType's value, sixteen characters.
std::wstring DriveTypeLabel(UINT type);
// Digits grouped by three with commas, at least one digit ("#,#0").
std::wstring GroupedDigits(std::uint64_t n);
// A text right-aligned in a field of `bytes` code page 932 bytes: spaces on the left, or
// only its last bytes when it is longer.
std::wstring RightAlignedInBytes(const std::wstring& text, int bytes);
// One survey line: "C: Hard Disk     :    123,456,789ﾊﾞｲﾄ" (no line end).
std::wstring SurveyLine(const std::wstring& entry, UINT type, bool readable, std::uint64_t freeBytes);

// The threshold box's rule: a text that is no number is refused (the box goes back to the
// current threshold); others are clamped to 0..100 and rounded, halves to even.
struct ThresholdOutcome {
    bool accepted = false;
    std::wstring boxText;  // what the box shows afterwards
    std::int16_t value = 0;
};
ThresholdOutcome ThresholdEntry(const std::wstring& text, std::int16_t current);

}  // namespace kesomaru
