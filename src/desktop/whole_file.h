// Writing a file all or nothing: the bytes go to a new file beside it, are flushed, and
// only then take the old file's place. A write that fails leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

namespace kesomaru {

// True when path now holds exactly these bytes; false when it holds what it held before
// (or is still missing), with no temporary file left behind.
bool WriteWholeFile(const std::wstring& path, const void* data, std::size_t size);

// For tests: every later write gives out after this many bytes of a file and fails, as a
// full disk would; a negative count lets writes run whole again.
void SetWholeFileFailureAfter(long long bytes);

}  // namespace kesomaru
