// Texts kept protected for the current user (the system's data protection), stored as text.
#pragma once

#include <string>

namespace kesomaru {

// The protected form: a marker and the protected bytes in hex. An empty text stays empty.
std::wstring ProtectText(const std::wstring& plain);

// Back to the plain text. A text not in the protected form (set by hand) is taken as it
// stands; a protected text that cannot be opened (another user's) gives an empty text.
std::wstring UnprotectText(const std::wstring& stored);

}  // namespace kesomaru
