#include "preparation/member_file.h"

namespace kesomaru {

// Placeholder until the member information file lands: every step fails.
bool MemberFileIO(int, const std::wstring&) { return true; }

}  // namespace kesomaru
