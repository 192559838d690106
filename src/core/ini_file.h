// Profile (INI) files kept as code page 932 bytes, whatever the system's code page: the
// member information files (".ici") are Shift-JIS text that other installations read.
// Only what is asked is touched: every other section, key and line stays byte for byte.
#pragma once

#include <string>

namespace kesomaru {

// The entry of key in section ("" when the file, section or key is missing), found
// without regard to letter case, blanks around it and one pair of quotes around the value
// removed, at most 255 bytes of whole characters. A file written as UTF-16 with a
// byte-order mark is read too.
std::wstring ReadIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key);

// Sets key in section to value, adding the section or key at need, and writes the file as
// code page 932 bytes. False (the file left as it was) when it cannot be read or written,
// when a name or the value holds a line break, or when code page 932 lacks one of the
// characters: written it would read back as another text.
bool WriteIniEntry(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                   const std::wstring& value);

}  // namespace kesomaru
