// procstat: one line of a running program's resource use, for the bench's soak run.
//   procstat <pid | exe name>
// prints
//   pid=1234 working_set_kb=20480 gdi=57 user=12 handles=48 gdi_from=system user_from=system handles_from=system
// and exits 1 when no such process is found or it cannot be opened.
//
// Where the system has no answer the figure comes from elsewhere, and the *_from field
// says where. Wine answers 0 to GetGuiResources and to GetProcessHandleCount:
//  - GDI objects: the process's own GDI handle table (its PEB names it), read from the
//    outside; the live entries that are not stock objects are counted.
//  - USER objects: the windows the process owns (top-level, children and message-only
//    ones). Menus, icons and cursors are not counted there.
//  - handles: the handle count of the system's process list.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using NtQueryInformationProcessFn = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using NtQuerySystemInformationFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// Through void*: a FARPROC cast straight to another function type draws a warning.
void* Ntdll(const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name));
}

DWORD FindProcess(const wchar_t* name) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    DWORD found = 0;
    for (BOOL ok = Process32FirstW(snap, &e); ok; ok = Process32NextW(snap, &e)) {
        if (_wcsicmp(e.szExeFile, name) == 0 && e.th32ProcessID != GetCurrentProcessId()) {
            found = e.th32ProcessID;
            break;
        }
    }
    CloseHandle(snap);
    return found;
}

// The process's entry in the system's process list (x64 layout of
// SYSTEM_PROCESS_INFORMATION): its handle count and working set.
bool ProcessListEntry(DWORD pid, ULONG& handles, SIZE_T& workingSet) {
    auto query = reinterpret_cast<NtQuerySystemInformationFn>(Ntdll("NtQuerySystemInformation"));
    if (!query) return false;
    std::vector<unsigned char> buf(1 << 20);
    ULONG needed = 0;
    LONG status = 0;
    while ((status = query(5 /* SystemProcessInformation */, buf.data(), static_cast<ULONG>(buf.size()), &needed)) ==
           static_cast<LONG>(0xC0000004) /* STATUS_INFO_LENGTH_MISMATCH */)
        buf.resize(buf.size() * 2);
    if (status < 0) return false;
    for (std::size_t at = 0;;) {
        const unsigned char* e = buf.data() + at;
        const auto id = *reinterpret_cast<const ULONG_PTR*>(e + 80);
        if (id == pid) {
            handles = *reinterpret_cast<const ULONG*>(e + 96);
            workingSet = *reinterpret_cast<const SIZE_T*>(e + 144);
            return true;
        }
        const ULONG next = *reinterpret_cast<const ULONG*>(e);
        if (next == 0) return false;
        at += next;
        if (at >= buf.size()) return false;
    }
}

// Live, non-stock entries of the GDI handle table the process's PEB names (the layout of
// GDI_HANDLE_ENTRY: 24 bytes, the type in byte 14, the stock flag the top bit of byte 12).
long GdiTableCount(HANDLE process) {
    auto query = reinterpret_cast<NtQueryInformationProcessFn>(Ntdll("NtQueryInformationProcess"));
    if (!query) return -1;
    struct {
        LONG_PTR exitStatus;
        PVOID peb;
        ULONG_PTR affinity, priority, id, parent;
    } basic{};
    if (query(process, 0 /* ProcessBasicInformation */, &basic, sizeof basic, nullptr) < 0 || !basic.peb) return -1;
    std::uint64_t table = 0;
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, static_cast<char*>(basic.peb) + 0xF8, &table, sizeof table, &got) || !table)
        return -1;
    constexpr std::size_t kEntry = 24, kEntries = 0x10000;
    std::vector<unsigned char> entries(kEntry * kEntries);
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(table), entries.data(), entries.size(), &got)) return -1;
    long live = 0;
    for (std::size_t i = 0; i < got / kEntry; ++i) {
        const unsigned char* e = entries.data() + i * kEntry;
        if (e[14] != 0 && (e[12] & 0x80) == 0) ++live;
    }
    return live;
}

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK CountChild(HWND w, LPARAM lp) {
    auto* c = reinterpret_cast<WindowCount*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == c->pid) ++c->count;
    return TRUE;
}

BOOL CALLBACK CountTop(HWND w, LPARAM lp) {
    CountChild(w, lp);
    EnumChildWindows(w, CountChild, lp);  // every descendant, not only direct children
    return TRUE;
}

long OwnedWindows(DWORD pid) {
    WindowCount c{pid, 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr))
        CountTop(w, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: procstat <pid | exe name>\n");
        return 2;
    }
    wchar_t* end = nullptr;
    DWORD pid = std::wcstoul(argv[1], &end, 10);
    if (!end || *end != 0) pid = FindProcess(argv[1]);
    HANDLE process = pid ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid) : nullptr;
    if (!process) {
        std::fwprintf(stderr, L"procstat: no process %ls\n", argv[1]);
        return 1;
    }

    ULONG listHandles = 0;
    SIZE_T listWorkingSet = 0;
    const bool listed = ProcessListEntry(pid, listHandles, listWorkingSet);

    PROCESS_MEMORY_COUNTERS mem{};
    mem.cb = sizeof mem;
    SIZE_T workingSet = GetProcessMemoryInfo(process, &mem, sizeof mem) ? mem.WorkingSetSize : 0;
    const char* wsFrom = "system";
    if (workingSet == 0 && listed) {
        workingSet = listWorkingSet;
        wsFrom = "list";
    }

    long gdi = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    const char* gdiFrom = "system";
    if (gdi == 0) {
        gdi = GdiTableCount(process);
        gdiFrom = "table";
    }
    long user = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
    const char* userFrom = "system";
    if (user == 0) {
        user = OwnedWindows(pid);
        userFrom = "windows";
    }
    DWORD handleCount = 0;
    long handles = GetProcessHandleCount(process, &handleCount) ? static_cast<long>(handleCount) : 0;
    const char* handlesFrom = "system";
    if (handles == 0 && listed) {
        handles = static_cast<long>(listHandles);
        handlesFrom = "list";
    }
    CloseHandle(process);

    std::printf("pid=%lu working_set_kb=%llu gdi=%ld user=%ld handles=%ld working_set_from=%s gdi_from=%s "
                "user_from=%s handles_from=%s\n",
                static_cast<unsigned long>(pid), static_cast<unsigned long long>(workingSet / 1024), gdi, user,
                handles, wsFrom, gdiFrom, userFrom, handlesFrom);
    return 0;
}
