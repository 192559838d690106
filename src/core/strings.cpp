#include "core/strings.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kesomaru {

namespace {

// No best fit: a character the code page lacks must not turn into a look-alike (a
// backslash, a letter) and so change what a byte test or a search finds.
constexpr DWORD kToAnsiFlags = WC_NO_BEST_FIT_CHARS;

// One character of a text (a surrogate pair counts as one) and its code page 932 bytes.
// A character the code page lacks takes a '?' for each of its wchar_ts, as the system
// writes it.
struct AnsiChar {
    size_t at = 0, length = 0;  // in wchar_ts
    std::string bytes;
    bool exact = true;  // the bytes give the character back
};

std::vector<AnsiChar> AnsiChars(const std::wstring& text) {
    std::vector<AnsiChar> chars;
    chars.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        AnsiChar c;
        c.at = i;
        c.length = (IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1])) ? 2 : 1;
        if (c.length == 1 && text[i] < 0x80) {
            c.bytes.assign(1, static_cast<char>(text[i]));  // ASCII is itself
        } else {
            char buf[8];
            BOOL usedDefault = FALSE;
            const int n = WideCharToMultiByte(kShiftJis, kToAnsiFlags, text.data() + i, static_cast<int>(c.length), buf,
                                              sizeof buf, nullptr, &usedDefault);
            c.exact = n > 0 && !usedDefault;
            if (c.exact)
                c.bytes.assign(buf, static_cast<size_t>(n));
            else
                c.bytes.assign(c.length, '?');
        }
        i += c.length;
        chars.push_back(std::move(c));
    }
    return chars;
}

// The bytes [from, to) of the text's code page 932 form as text. Whole characters are
// taken from the text itself, so a character the code page lacks comes back unchanged;
// only a double-byte character cut in half is made of its one byte.
std::wstring AnsiSlice(const std::wstring& text, size_t from, size_t to) {
    std::wstring out;
    size_t pos = 0;
    for (const AnsiChar& c : AnsiChars(text)) {
        const size_t begin = pos, end = pos + c.bytes.size();
        pos = end;
        if (end <= from) continue;
        if (begin >= to) break;
        if (begin >= from && end <= to)
            out.append(text, c.at, c.length);
        else
            out += FromAnsi(c.bytes.substr(std::max(from, begin) - begin, std::min(to, end) - std::max(from, begin)));
    }
    return out;
}

// The byte form for searching: each wchar_t of a character the code page lacks is a unit
// of its own (above every byte value), so it matches only itself and never a '?'.
std::vector<std::int32_t> SearchUnits(const std::wstring& text) {
    std::vector<std::int32_t> units;
    for (const AnsiChar& c : AnsiChars(text)) {
        if (c.exact) {
            for (char b : c.bytes) units.push_back(static_cast<unsigned char>(b));
        } else {
            for (size_t k = c.at; k < c.at + c.length; ++k) units.push_back(0x100 + text[k]);
        }
    }
    return units;
}

}  // namespace

std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(kShiftJis, kToAnsiFlags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0) return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kShiftJis, kToAnsiFlags, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                        nullptr);
    return bytes;
}

bool ToAnsiExact(const std::wstring& text, std::string& bytes) {
    bytes.clear();
    if (text.empty()) return true;
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kShiftJis, kToAnsiFlags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return false;
    bytes.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kShiftJis, kToAnsiFlags, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                        nullptr);
    return true;
}

std::wstring FromAnsi(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(kShiftJis, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

int AnsiLen(const std::wstring& text) {
    size_t n = 0;
    for (const AnsiChar& c : AnsiChars(text)) n += c.bytes.size();
    return static_cast<int>(n);
}

std::wstring AnsiLeft(const std::wstring& text, int n) {
    if (n <= 0) return {};
    return AnsiSlice(text, 0, static_cast<size_t>(n));
}

std::wstring AnsiLeftWhole(const std::wstring& text, int n) {
    if (n <= 0) return {};
    size_t bytes = 0, end = 0;
    for (const AnsiChar& c : AnsiChars(text)) {
        if (bytes + c.bytes.size() > static_cast<size_t>(n)) break;
        bytes += c.bytes.size();
        end = c.at + c.length;
    }
    return text.substr(0, end);
}

std::wstring AnsiRight(const std::wstring& text, int n) {
    if (n <= 0) return {};
    const size_t total = static_cast<size_t>(AnsiLen(text));
    const size_t take = std::min(total, static_cast<size_t>(n));
    return AnsiSlice(text, total - take, total);
}

std::wstring AnsiMid(const std::wstring& text, int start) {
    if (start < 1) return {};
    const size_t total = static_cast<size_t>(AnsiLen(text));
    if (static_cast<size_t>(start) > total) return {};
    return AnsiSlice(text, static_cast<size_t>(start - 1), total);
}

std::wstring AnsiMid(const std::wstring& text, int start, int count) {
    if (start < 1 || count < 0) return {};
    const size_t total = static_cast<size_t>(AnsiLen(text));
    if (static_cast<size_t>(start) > total) return {};
    const size_t from = static_cast<size_t>(start - 1);
    return AnsiSlice(text, from, from + std::min(total - from, static_cast<size_t>(count)));
}

int AnsiFind(int start, const std::wstring& text, const std::wstring& sought) {
    if (start < 1) return 0;
    const std::vector<std::int32_t> hay = SearchUnits(text);
    if (static_cast<size_t>(start) > hay.size() + 1) return 0;
    const std::vector<std::int32_t> needle = SearchUnits(sought);
    const auto at = std::search(hay.begin() + (start - 1), hay.end(), needle.begin(), needle.end());
    if (at == hay.end() && !needle.empty()) return 0;
    return static_cast<int>(at - hay.begin()) + 1;
}

int AnsiFind(const std::wstring& text, const std::wstring& sought) { return AnsiFind(1, text, sought); }

std::wstring CutAtNul(const std::wstring& text) {
    // On the text itself: a round trip through the code page would damage every
    // character it lacks.
    const size_t p = text.find(L'\0');
    return p == std::wstring::npos ? text : text.substr(0, p);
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

std::wstring UpperText(std::wstring s) {
    if (!s.empty()) CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::wstring LowerText(std::wstring s) {
    if (!s.empty()) CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::wstring SystemErrorText(unsigned long code) {
    wchar_t* buf = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : L"Error " + std::to_wstring(code);
    if (buf) LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

}  // namespace kesomaru
