// Writing a whole file so that it is either all old or all new: a full disk, a network
// drive that goes away or a crash half-way never leaves it cut short.
#pragma once

#include <string>

namespace kesomaru {

// Makes bytes the whole content of path. They go to a temporary file beside it, which is
// flushed to the disk and then takes the old file's place in one step (the old file's
// attributes and permissions kept). On any failure the old file stays as it was, no
// temporary file is left, and the result is false with the system's error code in *error.
bool WriteFileAtomic(const std::wstring& path, const std::string& bytes, unsigned long* error = nullptr);

// For tests: makes the next writes fail at a chosen point, as a full disk or a dropped
// drive would. Reset with AtomicWriteFault{}.
struct AtomicWriteFault {
    long long failAfterBytes = -1;  // the temporary file takes this many bytes, then the disk is full
    bool failFlush = false;         // everything written, but the flush fails
    bool failReplace = false;       // the temporary file is whole but cannot take the old one's place
};
void SetAtomicWriteFault(const AtomicWriteFault& fault);

}  // namespace kesomaru
