#include "core/ini_file.h"

#include "core/atomic_file.h"
#include "core/path_checks.h"
#include "core/strings.h"

#include <windows.h>

#include <cstring>
#include <optional>

namespace kesomaru {

namespace {

constexpr LONGLONG kLargestFile = 1 << 20;  // far above any profile file
constexpr int kEntryBytes = 255;            // entries were always read through a 255-byte buffer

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

bool HasLineBreak(const std::wstring& t) { return t.find_first_of(std::wstring(L"\r\n\0", 3)) != std::wstring::npos; }

// What the reader takes off a value (blanks around it, one pair of quotes) is put back
// as quotes around it, so that it reads back as it was.
std::wstring Quoted(const std::wstring& value) {
    const bool quotes = value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0];
    return quotes || Trim(value) != value ? L"\"" + value + L"\"" : value;
}

// The whole file: 0, or why it could not be read.
DWORD ReadBytes(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    if (NamesDevice(path)) return ERROR_INVALID_NAME;  // a device could block the read or answer without end
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    SetThreadErrorMode(oldMode, nullptr);
    if (h == INVALID_HANDLE_VALUE) return error ? error : ERROR_OPEN_FAILED;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) {
        error = GetLastError();
    } else if (size.QuadPart > kLargestFile) {
        error = ERROR_FILE_TOO_LARGE;
    } else {
        bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        if (!bytes.empty() && !ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
            error = GetLastError();
        else if (got != bytes.size())
            error = ERROR_READ_FAULT;  // shorter than it said: changed under us
    }
    CloseHandle(h);
    if (error) bytes.clear();
    return error;
}

}  // namespace

unsigned long IniFile::Load(const std::wstring& path) {
    lines_.clear();
    carried_ = true;
    std::string bytes;
    const DWORD error = ReadBytes(path, bytes);
    if (error) return error;
    auto splitBreak = [](auto& body, std::string& lineBreak) {
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
            lineBreak.insert(lineBreak.begin(), static_cast<char>(body.back()));
            body.pop_back();
        }
    };
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xff\xfe") == 0) {
        // Written by an older build: UTF-16 with a byte-order mark. It goes back as code
        // page 932, but only when no character of it is lost.
        std::wstring all((bytes.size() - 2) / 2, L'\0');
        memcpy(all.data(), bytes.data() + 2, all.size() * sizeof(wchar_t));
        for (size_t at = 0; at < all.size();) {
            const size_t nl = all.find(L'\n', at);
            const size_t end = nl == std::wstring::npos ? all.size() : nl + 1;
            Line line;
            line.text = all.substr(at, end - at);
            splitBreak(line.text, line.lineBreak);
            if (ToAnsiExact(line.text, line.raw))
                line.raw += line.lineBreak;
            else
                carried_ = false;
            lines_.push_back(std::move(line));
            at = end;
        }
        return 0;
    }
    // A line feed is never the second byte of a double-byte character, so lines split safely.
    for (size_t at = 0; at < bytes.size();) {
        const size_t nl = bytes.find('\n', at);
        const size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
        Line line;
        line.raw = bytes.substr(at, end - at);
        std::string body = line.raw;
        splitBreak(body, line.lineBreak);
        line.text = FromAnsi(body);
        lines_.push_back(std::move(line));
        at = end;
    }
    return 0;
}

// The line holding key in the first section of that name that has it (found). Else the
// last entry line of the first such section (its header when it has none), with
// hasSection, or nothing of use when there is no such section.
size_t IniFile::Find(const std::wstring& section, const std::wstring& key, bool& found, bool& hasSection) const {
    found = hasSection = false;
    size_t last = 0;
    bool inSection = false, firstSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = SectionName(lines_[i].text)) {
            inSection = SameName(*name, section);
            firstSection = inSection && !hasSection;
            if (inSection) {
                if (firstSection) last = i;
                hasSection = true;
            }
            continue;
        }
        if (!inSection) continue;
        std::wstring k, v;
        if (!Entry(lines_[i].text, k, v)) continue;
        if (firstSection) last = i;
        if (SameName(k, key)) {
            found = true;
            return i;
        }
    }
    return last;
}

std::wstring IniFile::Get(const std::wstring& section, const std::wstring& key) const {
    bool found = false, hasSection = false;
    const size_t at = Find(Trim(section), Trim(key), found, hasSection);
    if (!found) return {};
    std::wstring k, v;
    Entry(lines_[at].text, k, v);
    if (v.size() >= 2 && (v[0] == L'"' || v[0] == L'\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return AnsiLeftWhole(v, kEntryBytes);
}

bool IniFile::Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    const std::wstring s = Trim(section), k = Trim(key);
    if (k.empty() || HasLineBreak(s) || HasLineBreak(k) || HasLineBreak(value) || k.find(L'=') != std::wstring::npos ||
        k[0] == L'[' || s.find(L']') != std::wstring::npos)
        return false;
    std::string valueBytes;
    if (!ToAnsiExact(value, valueBytes) || valueBytes.size() > static_cast<size_t>(kEntryBytes)) return false;
    const std::wstring stored = Quoted(value);

    auto make = [](const std::wstring& text, Line& line) {
        line.text = text;
        line.lineBreak = "\r\n";
        if (!ToAnsiExact(text, line.raw)) return false;
        line.raw += line.lineBreak;
        return true;
    };
    bool found = false, hasSection = false;
    const size_t at = Find(s, k, found, hasSection);
    if (found) {
        // The key keeps its own spelling; the line keeps its own line break.
        std::wstring oldKey, oldValue;
        Entry(lines_[at].text, oldKey, oldValue);
        Line line;
        if (!make(oldKey + L"=" + stored, line)) return false;
        line.raw.resize(line.raw.size() - 2);
        line.lineBreak = lines_[at].lineBreak;
        line.raw += line.lineBreak;
        lines_[at] = std::move(line);
        return true;
    }
    Line entry, header;
    if (!make(k + L"=" + stored, entry) || !make(L"[" + s + L"]", header)) return false;
    auto endLine = [](Line& line) {
        if (line.lineBreak.empty()) {
            line.lineBreak = "\r\n";
            line.raw += line.lineBreak;
        }
    };
    if (hasSection) {
        endLine(lines_[at]);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at + 1), std::move(entry));
        return true;
    }
    if (!lines_.empty()) {
        endLine(lines_.back());
        if (!Trim(lines_.back().text).empty()) {
            Line blank;
            make(L"", blank);
            lines_.push_back(std::move(blank));
        }
    }
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(entry));
    return true;
}

bool IniFile::Save(const std::wstring& path, unsigned long* error) const {
    if (!carried_) {
        if (error) *error = ERROR_NO_UNICODE_TRANSLATION;
        return false;
    }
    std::string out;
    for (const Line& line : lines_) out += line.raw;
    return WriteFileAtomic(path, out, error);
}

std::wstring ReadIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
    IniFile file;
    if (file.Load(path) != 0) return {};
    return file.Get(section, key);
}

bool WriteIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                   const std::wstring& value) {
    IniFile file;
    const unsigned long error = file.Load(path);
    if (error != 0 && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
    return file.Set(section, key, value) && file.Save(path);
}

}  // namespace kesomaru
