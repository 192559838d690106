// Texts are wide inside the program but measured and cut as the system stores
// them: as Shift-JIS (code page 932) bytes, where a Japanese character takes two
// bytes and ASCII or half-width katakana one. Positions count bytes from 1.
#pragma once

#include <string>

namespace kesomaru {

constexpr unsigned kShiftJis = 932;

std::string ToAnsi(const std::wstring& text);      // the code page 932 form
std::wstring FromAnsi(const std::string& bytes);   // and back

int AnsiLen(const std::wstring& text);
std::wstring AnsiLeft(const std::wstring& text, int n);
std::wstring AnsiRight(const std::wstring& text, int n);
std::wstring AnsiMid(const std::wstring& text, int start);
std::wstring AnsiMid(const std::wstring& text, int start, int count);
int AnsiFind(const std::wstring& text, const std::wstring& sought);
int AnsiFind(int start, const std::wstring& text, const std::wstring& sought);

// The part before the first zero character; the whole text when it holds none.
std::wstring CutAtNul(const std::wstring& text);

// Leading and trailing ASCII spaces removed (only spaces, as the settings were always trimmed).
std::wstring TrimSpaces(const std::wstring& text);

std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& text);

}  // namespace kesomaru
