// Texts are wide inside the program but measured and cut as the system stores
// them: as Shift-JIS (code page 932) bytes, where a Japanese character takes two
// bytes and ASCII or half-width katakana one. Positions count bytes from 1.
#pragma once

#include <string>

namespace kesomaru {

constexpr unsigned kShiftJis = 932;

std::string ToAnsi(const std::wstring& text);      // the code page 932 form ('?' for what it lacks)
std::wstring FromAnsi(const std::string& bytes);   // and back
// The code page 932 form when it gives the text back exactly; false when the code page
// lacks one of its characters.
bool ToAnsiExact(const std::wstring& text, std::string& bytes);

// Counts and cuts take bytes of the code page 932 form, but whole characters come from the
// text itself: a character the code page lacks (an emoji, "ë", Korean) counts a '?' per
// wchar_t and is kept as it is. Only a double-byte character cut in half is made of its
// one byte.
int AnsiLen(const std::wstring& text);
std::wstring AnsiLeft(const std::wstring& text, int n);
std::wstring AnsiRight(const std::wstring& text, int n);
std::wstring AnsiMid(const std::wstring& text, int start);
std::wstring AnsiMid(const std::wstring& text, int start, int count);
// The longest start of the text, in whole characters, whose code page 932 form has at most
// n bytes: a limit in bytes that never cuts a character in half.
std::wstring AnsiLeftWhole(const std::wstring& text, int n);
int AnsiFind(const std::wstring& text, const std::wstring& sought);
int AnsiFind(int start, const std::wstring& text, const std::wstring& sought);

// The part before the first zero character; the whole text when it holds none.
std::wstring CutAtNul(const std::wstring& text);

// Leading and trailing ASCII spaces removed (only spaces, as the settings were always trimmed).
std::wstring TrimSpaces(const std::wstring& text);

// Upper or lower case as the system maps it (full-width letters and accented ones too).
std::wstring UpperText(std::wstring s);
std::wstring LowerText(std::wstring s);

std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& text);

// The system's text for an error code (GetLastError, a registry call's result), without
// the line end.
std::wstring SystemErrorText(unsigned long code);

}  // namespace kesomaru
