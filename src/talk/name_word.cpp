#include "talk/name_word.h"

#include "core/strings.h"

#include <windows.h>
#define SECURITY_WIN32
#include <security.h>

#include <optional>
#include <vector>

namespace kesomaru {

namespace {

// The byte position of sought in text where it starts on a whole character; 0 when
// it occurs nowhere so. A byte search alone would take the trail byte 0x81 of "梶"
// and a following "@" for a full-width space.
int FindOnCharacter(const std::wstring& text, const std::wstring& sought) {
    for (int p = AnsiFind(text, sought); p > 0; p = AnsiFind(p + 1, text, sought)) {
        if (AnsiLen(AnsiLeftWhole(text, p - 1)) == p - 1) return p;
    }
    return 0;
}

std::optional<std::wstring>& Kept() {
    static std::optional<std::wstring> word;
    return word;
}

std::wstring WordOrEveryone(const std::wstring& word) { return word.empty() ? L"みな" : word; }

}  // namespace

std::wstring NameWordFrom(const std::wstring& fullName) {
    int p = FindOnCharacter(fullName, L" ");
    if (p == 0) p = FindOnCharacter(fullName, L"　");
    return p > 0 ? AnsiLeft(fullName, p - 1) : fullName;
}

std::wstring AccountDisplayName() {
    ULONG size = 0;
    GetUserNameExW(NameDisplay, nullptr, &size);
    if (size == 0 || size > 4096) return {};
    std::vector<wchar_t> buf(size + 1, L'\0');
    ULONG got = size;
    if (!GetUserNameExW(NameDisplay, buf.data(), &got)) return {};
    return CutAtNul(std::wstring(buf.data(), buf.size()));
}

std::wstring AccountUserName() {
    wchar_t buf[257] = {};  // UNLEN + 1
    DWORD size = 257;
    if (!GetUserNameW(buf, &size)) return {};
    return CutAtNul(std::wstring(buf, 257));
}

void ReadNameWord() {
    // A display name that gives no word (empty, or starting with a space) falls back
    // to the logon name rather than leaving the member to address nobody.
    std::wstring word = NameWordFrom(AccountDisplayName());
    if (word.empty()) word = NameWordFrom(AccountUserName());
    Kept() = WordOrEveryone(word);
}

void SetNameWordFrom(const std::wstring& fullName) { Kept() = WordOrEveryone(NameWordFrom(fullName)); }

const std::wstring& NameWord() {
    if (!Kept()) ReadNameWord();
    return *Kept();
}

}  // namespace kesomaru
