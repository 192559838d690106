#include "core/ini_file.h"

#include "core/strings.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

namespace kesomaru {

namespace {

constexpr DWORD kLargestFile = 16u << 20;  // far above any profile file
constexpr int kEntryBytes = 255;           // entries were always read through a 255-byte buffer

struct Line {
    std::string raw;   // the line's own bytes with its line break, written back as they are
    std::wstring text; // without the line break
    std::string lineBreak;
};

struct Content {
    bool utf16 = false;  // written by an older build: UTF-16 with a byte-order mark
    std::vector<Line> lines;
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x1A; }

std::wstring Trim(const std::wstring& t) {
    size_t b = 0, e = t.size();
    while (b < e && IsBlank(t[b])) ++b;
    while (e > b && IsBlank(t[e - 1])) --e;
    return t.substr(b, e - b);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    // As the system compares profile names: letter case does not count.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The whole file; nothing when it is missing. False when it exists but cannot be read.
bool ReadBytes(const std::wstring& path, std::optional<std::string>& bytes) {
    bytes.reset();
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
    }
    bool ok = false;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h, &size) && size.QuadPart <= kLargestFile) {
        std::string data(static_cast<size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        if (data.empty() ||
            (ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &got, nullptr) && got == data.size())) {
            bytes = std::move(data);
            ok = true;
        }
    }
    CloseHandle(h);
    return ok;
}

Content Parse(const std::string& bytes) {
    Content c;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xff\xfe") == 0) {
        c.utf16 = true;
        std::wstring all((bytes.size() - 2) / 2, L'\0');
        memcpy(all.data(), bytes.data() + 2, all.size() * sizeof(wchar_t));
        for (size_t at = 0; at < all.size();) {
            size_t nl = all.find(L'\n', at);
            const size_t end = nl == std::wstring::npos ? all.size() : nl + 1;
            Line line;
            line.text = all.substr(at, end - at);
            while (!line.text.empty() && (line.text.back() == L'\n' || line.text.back() == L'\r')) {
                line.lineBreak.insert(line.lineBreak.begin(), static_cast<char>(line.text.back()));
                line.text.pop_back();
            }
            c.lines.push_back(std::move(line));
            at = end;
        }
        return c;
    }
    // A line feed is never the second byte of a double-byte character, so lines split safely.
    for (size_t at = 0; at < bytes.size();) {
        size_t nl = bytes.find('\n', at);
        const size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
        Line line;
        line.raw = bytes.substr(at, end - at);
        std::string body = line.raw;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
            line.lineBreak.insert(line.lineBreak.begin(), body.back());
            body.pop_back();
        }
        line.text = FromAnsi(body);
        c.lines.push_back(std::move(line));
        at = end;
    }
    return c;
}

// "[name]": the section's name; nothing for other lines.
std::optional<std::wstring> SectionName(const std::wstring& text) {
    const std::wstring t = Trim(text);
    if (t.empty() || t[0] != L'[') return std::nullopt;
    const size_t close = t.rfind(L']');
    return Trim(t.substr(1, (close == std::wstring::npos || close == 0 ? t.size() : close) - 1));
}

// "key=value": the key and the value, blanks around both removed.
bool Entry(const std::wstring& text, std::wstring& key, std::wstring& value) {
    const std::wstring t = Trim(text);
    if (t.empty() || t[0] == L'[') return false;
    const size_t eq = t.find(L'=');
    key = Trim(t.substr(0, eq));
    value = eq == std::wstring::npos ? std::wstring() : Trim(t.substr(eq + 1));
    return !key.empty();
}

// Index of the line holding key in the first section of that name that has it, or, when
// no section has it, nothing; lastLine is then the last entry line of the first such
// section (its header when it has none), or nothing when there is no such section.
std::optional<size_t> FindEntry(const Content& c, const std::wstring& section, const std::wstring& key,
                                std::optional<size_t>& lastLine) {
    lastLine.reset();
    bool inSection = false, firstSection = false, seenSection = false;
    for (size_t i = 0; i < c.lines.size(); ++i) {
        if (const auto name = SectionName(c.lines[i].text)) {
            inSection = SameName(*name, section);
            firstSection = inSection && !seenSection;
            if (inSection) {
                if (firstSection) lastLine = i;
                seenSection = true;
            }
            continue;
        }
        if (!inSection) continue;
        std::wstring k, v;
        if (!Entry(c.lines[i].text, k, v)) continue;
        if (firstSection) lastLine = i;
        if (SameName(k, key)) return i;
    }
    return std::nullopt;
}

bool HasLineBreak(const std::wstring& t) { return t.find_first_of(L"\r\n") != std::wstring::npos; }

}  // namespace

std::wstring ReadIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
    std::optional<std::string> bytes;
    if (!ReadBytes(path, bytes) || !bytes) return {};
    const Content c = Parse(*bytes);
    std::optional<size_t> last;
    const std::optional<size_t> at = FindEntry(c, Trim(section), Trim(key), last);
    if (!at) return {};
    std::wstring k, v;
    Entry(c.lines[*at].text, k, v);
    if (v.size() >= 2 && (v[0] == L'"' || v[0] == L'\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return AnsiLeftWhole(v, kEntryBytes);
}

bool WriteIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                   const std::wstring& value) {
    const std::wstring s = Trim(section), k = Trim(key);
    if (k.empty() || HasLineBreak(s) || HasLineBreak(k) || HasLineBreak(value) || k.find(L'=') != std::wstring::npos ||
        k[0] == L'[' || s.find(L']') != std::wstring::npos)
        return false;
    std::string entryBytes, sectionBytes;
    if (!ToAnsiExact(k + L"=" + value, entryBytes) || !ToAnsiExact(L"[" + s + L"]", sectionBytes)) return false;

    std::optional<std::string> bytes;
    if (!ReadBytes(path, bytes)) return false;
    Content c = bytes ? Parse(*bytes) : Content{};
    if (c.utf16) {
        // Back to the file's own format, but only when no character of it is lost.
        for (Line& line : c.lines)
            if (!ToAnsiExact(line.text, line.raw)) return false;
        for (Line& line : c.lines) line.raw += line.lineBreak;
    }

    std::optional<size_t> last;
    if (const std::optional<size_t> at = FindEntry(c, s, k, last)) {
        // The key keeps its own spelling; the line keeps its own line break.
        std::wstring oldKey, oldValue;
        Entry(c.lines[*at].text, oldKey, oldValue);
        std::string keyBytes;
        if (!ToAnsiExact(oldKey + L"=" + value, keyBytes)) return false;
        c.lines[*at].raw = keyBytes + c.lines[*at].lineBreak;
    } else {
        auto endLine = [](Line& line) {
            if (line.lineBreak.empty()) {
                line.lineBreak = "\r\n";
                line.raw += line.lineBreak;
            }
        };
        Line entry;
        entry.raw = entryBytes + "\r\n";
        if (last) {
            endLine(c.lines[*last]);
            c.lines.insert(c.lines.begin() + static_cast<std::ptrdiff_t>(*last + 1), entry);
        } else {
            if (!c.lines.empty()) {
                endLine(c.lines.back());
                if (!Trim(c.lines.back().text).empty()) {
                    Line blank;
                    blank.raw = "\r\n";
                    c.lines.push_back(blank);
                }
            }
            Line header;
            header.raw = sectionBytes + "\r\n";
            c.lines.push_back(header);
            c.lines.push_back(entry);
        }
    }

    std::string out;
    for (const Line& line : c.lines) out += line.raw;
    const HANDLE h =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(h, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) && written == out.size();
    CloseHandle(h);
    return ok;
}

}  // namespace kesomaru
