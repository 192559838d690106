// NameWord: how the member addresses the user, the first word of the user's name as
// the Windows account gives it.
#pragma once

#include <string>

namespace kesomaru {

// The name up to its first half-width space, else up to its first full-width space,
// else the whole name. Found on the code page 932 form.
std::wstring NameWordFrom(const std::wstring& fullName);

// The account's display name when it has one, otherwise its user name; empty when
// neither can be read.
std::wstring AccountDisplayName();
std::wstring AccountUserName();

// The user's NameWord, read from the account once and kept: the account does not
// change while the program runs, and a display name can take a domain controller's
// time to look up. When no word comes out of the account, "みな" (so "みなさん").
const std::wstring& NameWord();
// Reads it from the account again.
void ReadNameWord();
// Takes it from a name given here instead of the account.
void SetNameWordFrom(const std::wstring& fullName);

}  // namespace kesomaru
