// Texts kept protected for the current user (the system's data protection), stored as text.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <string>

namespace kesomaru {

// The protected form: a marker and the protected bytes in hex. An empty text stays empty.
// False when the system cannot protect it: stored is then empty, and the clear text must
// not be stored in its place.
bool ProtectText(const std::wstring& plain, std::wstring& stored);

// Back to the plain text. A text not in the protected form (set by hand) is taken as it
// stands; a protected text that cannot be opened (another user's) gives an empty text.
std::wstring UnprotectText(const std::wstring& stored);
// The same, false when stored is a protected text that cannot be opened.
bool UnprotectText(const std::wstring& stored, std::wstring& plain);

// The system's protection call (CryptProtectData, crypt32 loaded at its first use); tests
// put a failing one in its place.
using ProtectDataCall = BOOL(WINAPI*)(DATA_BLOB* in, LPCWSTR description, DATA_BLOB* entropy, PVOID reserved,
                                      CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* out);
extern ProtectDataCall ProtectData;

// Whether crypt32 is in the process (it is loaded only when a password is protected or opened).
bool Crypt32Loaded();

}  // namespace kesomaru
