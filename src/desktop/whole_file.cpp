#include "desktop/whole_file.h"

#include <windows.h>

#include <algorithm>

namespace kesomaru {

namespace {

long long g_failAfter = -1;

// Writes in pieces, so that a limit set for tests stops a file part way, as a disk does.
bool WriteAll(HANDLE f, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        std::size_t piece = std::min<std::size_t>(size - done, 64 * 1024);
        bool failHere = false;
        if (g_failAfter >= 0 && done + piece > static_cast<unsigned long long>(g_failAfter)) {
            piece = static_cast<unsigned long long>(g_failAfter) > done ? static_cast<std::size_t>(g_failAfter) - done : 0;
            failHere = true;
        }
        DWORD written = 0;
        if (piece > 0 && (!WriteFile(f, p + done, static_cast<DWORD>(piece), &written, nullptr) || written != piece))
            return false;
        done += piece;
        if (failHere) return false;
    }
    return true;
}

std::wstring DirectoryOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

}  // namespace

void SetWholeFileFailureAfter(long long bytes) { g_failAfter = bytes; }

bool WriteWholeFile(const std::wstring& path, const void* data, std::size_t size) {
    // The new file beside the old one: on the same volume the move is a rename.
    wchar_t temp[MAX_PATH] = {};
    if (!GetTempFileNameW(DirectoryOf(path).c_str(), L"kes", 0, temp)) return false;
    const HANDLE f = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        DeleteFileW(temp);
        return false;
    }
    bool ok = WriteAll(f, data, size) && FlushFileBuffers(f);
    ok = CloseHandle(f) && ok;
    ok = ok && MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temp);
    return ok;
}

}  // namespace kesomaru
