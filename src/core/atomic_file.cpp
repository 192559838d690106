#include "core/atomic_file.h"

#include "core/path_checks.h"

#include <windows.h>

#include <algorithm>

namespace kesomaru {

namespace {

AtomicWriteFault g_fault;

// A name in path's directory that no file has yet, created empty and open for writing.
// Short, so that it fits wherever the file's own name does.
HANDLE CreateTemporary(const std::wstring& path, std::wstring& temp) {
    static unsigned counter = 0;
    const size_t slash = path.find_last_of(L"\\/:");
    const std::wstring dir = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    for (int attempt = 0; attempt < 50; ++attempt) {
        wchar_t tag[32];
        wsprintfW(tag, L"~kes%lx%x.tmp", GetCurrentProcessId(), ++counter);
        temp = dir + tag;
        const HANDLE h =
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE h, const std::string& bytes) {
    size_t limit = bytes.size();
    if (g_fault.failAfterBytes >= 0) limit = std::min(limit, static_cast<size_t>(g_fault.failAfterBytes));
    for (size_t at = 0; at < limit;) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(limit - at, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + at, chunk, &written, nullptr) || written == 0) return false;
        at += written;
    }
    if (limit < bytes.size()) {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    return true;
}

bool Flush(HANDLE h) {
    if (g_fault.failFlush) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return FlushFileBuffers(h) != 0;
}

bool PutInPlace(const std::wstring& temp, const std::wstring& path) {
    if (g_fault.failReplace) {
        SetLastError(ERROR_UNEXP_NET_ERR);
        return false;
    }
    // Over an existing file ReplaceFileW keeps its attributes, permissions and streams;
    // where it cannot (no such file yet, a file system without it), a rename that
    // replaces and reaches the disk before it returns.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Given beforehand too, for the rename and for systems whose ReplaceFileW renames.
        constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (attributes & kKept) SetFileAttributesW(temp.c_str(), attributes & kKept);
        if (ReplaceFileW(path.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return true;
    }
    return MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

void SetAtomicWriteFault(const AtomicWriteFault& fault) { g_fault = fault; }

bool WriteFileAtomic(const std::wstring& path, const std::string& bytes, unsigned long* error) {
    auto fail = [error](DWORD code) {
        if (error) *error = code ? code : ERROR_WRITE_FAULT;
        return false;
    };
    if (path.empty() || NamesDevice(path)) return fail(ERROR_INVALID_NAME);
    // A directory (or a read-only file, which the rename would replace) is no place to write.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return fail(ERROR_ACCESS_DENIED);

    std::wstring temp;
    const HANDLE h = CreateTemporary(path, temp);
    if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
    const bool written = WriteAll(h, bytes) && Flush(h);
    DWORD code = written ? 0 : GetLastError();
    CloseHandle(h);
    if (written && PutInPlace(temp, path)) {
        if (error) *error = 0;
        return true;
    }
    if (written) code = GetLastError();
    DeleteFileW(temp.c_str());
    return fail(code);
}

}  // namespace kesomaru
