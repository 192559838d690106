// Profile (INI) files kept as code page 932 bytes, whatever the system's code page: the
// member information files (".ici") are Shift-JIS text that other installations read.
// Only what is asked is touched: every other section, key and line stays byte for byte.
#pragma once

#include <string>
#include <vector>

namespace kesomaru {

// A profile file held in memory: read once, changed entry by entry, written once, so
// that a refused entry or a failed write leaves the file on the disk as it was.
class IniFile {
public:
    // Reads the file. 0 when read; ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when there
    // is no such file (the content is then empty); else the system's code for why it could
    // not be read (locked, access denied, a directory, ERROR_FILE_TOO_LARGE).
    unsigned long Load(const std::wstring& path);

    // The entry of key in section ("" when the section or key is missing), found without
    // regard to letter case, blanks around it and one pair of quotes around the value
    // removed, at most 255 bytes of whole characters.
    std::wstring Get(const std::wstring& section, const std::wstring& key) const;

    // Sets key in section to value, adding the section or key at need. False, nothing
    // changed, when the entry would not read back as it is: a name or the value holding a
    // line break, a character code page 932 lacks, or a value over 255 bytes.
    bool Set(const std::wstring& section, const std::wstring& key, const std::wstring& value);

    // Writes the whole content in one step (core/atomic_file.h). False when it cannot, or
    // when a file read as UTF-16 holds text that code page 932 cannot carry.
    bool Save(const std::wstring& path, unsigned long* error = nullptr) const;

private:
    struct Line {
        std::string raw;    // the line's own bytes with its line break, written back as they are
        std::wstring text;  // without the line break
        std::string lineBreak;
    };
    size_t Find(const std::wstring& section, const std::wstring& key, bool& found, bool& hasSection) const;

    std::vector<Line> lines_;
    bool carried_ = true;  // every line has its code page 932 form
};

// The entry of key in section of the file at path; "" when the file cannot be read or
// lacks it.
std::wstring ReadIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key);

// Sets one entry (IniFile::Set) and writes the file in one step. False, the file left as
// it was, when it cannot be read or written or the entry is refused.
bool WriteIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                   const std::wstring& value);

}  // namespace kesomaru
