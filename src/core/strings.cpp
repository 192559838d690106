#include "core/strings.h"

#include <windows.h>

namespace kesomaru {

std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(kShiftJis, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    if (n <= 0) return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kShiftJis, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

std::wstring FromAnsi(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

int AnsiLen(const std::wstring& text) { return static_cast<int>(ToAnsi(text).size()); }

std::wstring AnsiLeft(const std::wstring& text, int n) {
    if (n <= 0) return {};
    const std::string bytes = ToAnsi(text);
    return FromAnsi(bytes.substr(0, static_cast<size_t>(n)));
}

std::wstring AnsiRight(const std::wstring& text, int n) {
    if (n <= 0) return {};
    const std::string bytes = ToAnsi(text);
    const size_t take = std::min(bytes.size(), static_cast<size_t>(n));
    return FromAnsi(bytes.substr(bytes.size() - take));
}

std::wstring AnsiMid(const std::wstring& text, int start) {
    if (start < 1) return {};
    const std::string bytes = ToAnsi(text);
    if (static_cast<size_t>(start) > bytes.size()) return {};
    return FromAnsi(bytes.substr(static_cast<size_t>(start - 1)));
}

std::wstring AnsiMid(const std::wstring& text, int start, int count) {
    if (start < 1 || count < 0) return {};
    const std::string bytes = ToAnsi(text);
    if (static_cast<size_t>(start) > bytes.size()) return {};
    return FromAnsi(bytes.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

int AnsiFind(int start, const std::wstring& text, const std::wstring& sought) {
    if (start < 1) return 0;
    const std::string hay = ToAnsi(text);
    if (static_cast<size_t>(start) > hay.size() + 1) return 0;
    // The zero character converts to a zero byte, so this also finds the end of an API buffer.
    const std::string needle = sought.empty() ? std::string() : ToAnsi(sought);
    if (!sought.empty() && needle.empty()) return 0;
    const size_t at = hay.find(needle, static_cast<size_t>(start - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at + 1);
}

int AnsiFind(const std::wstring& text, const std::wstring& sought) { return AnsiFind(1, text, sought); }

std::wstring CutAtNul(const std::wstring& text) {
    const int p = AnsiFind(text, std::wstring(1, L'\0'));
    if (p <= 0) return text;
    return AnsiLeft(text, p - 1);
}

std::wstring TrimSpaces(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    const size_t last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

std::wstring Utf8ToWide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    return text;
}

std::string WideToUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

}  // namespace kesomaru
