// The system information's own value: when the low-space watch last looked.
#pragma once

namespace kesomaru {

inline double LastDiskCheck = 0;  // date-time; zero = due at the first clock tick

}  // namespace kesomaru
