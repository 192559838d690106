/*
 * Answers the host interfaces with direct Win32 calls. Most methods forward one request and turn
 * the system's answer into a bool or a plain value, with failure reported through the result. Both
 * ways of starting a program meet in Spawn, which does not wait for the new process. The clock's
 * random generator is the only state kept between calls here.
 */
#include "host/real_host.h"

#include <mmsystem.h>

#include <vector>

namespace kesomaru::host {

LocalTime RealClock::Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    LocalTime t;
    t.year = st.wYear; t.month = st.wMonth; t.day = st.wDay;
    t.hour = st.wHour; t.minute = st.wMinute; t.second = st.wSecond; t.millisecond = st.wMilliseconds;
    t.dayOfWeek = st.wDayOfWeek;
    return t;
}

// Milliseconds since the system started, so setting the clock does not disturb it; the 64-bit
// count does not wrap after 49.7 days as the 32-bit one does.
double RealClock::MonotonicSeconds() { return GetTickCount64() / 1000.0; }

void RealClock::Randomize() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // The seed keeps only 32 bits, so the counter's upper half is folded onto the lower before the
    // cast.
    random_.seed(static_cast<unsigned>(counter.QuadPart ^ (counter.QuadPart >> 32) ^ GetTickCount64()));
}

// One 32-bit draw per call, divided by 2^32: the largest result is still below 1.
double RealClock::Rnd() { return std::generate_canonical<double, 32>(random_); }

int RealPrompts::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) {
    return ::MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

namespace {

// Starts a process and lets it go; application may be null (the command line names it).
bool Spawn(const wchar_t* application, const std::wstring& commandLine, const wchar_t* directory, int show) {
    // CreateProcessW may write into the command line, so it gets a writable, zero-terminated copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Without this flag the show value below would be ignored.
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, directory, &si, &pi))
        return false;
    // Closing the handles does not end the process; keeping them would leak two handles per start.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

}  // namespace

bool RealPrograms::StartProgram(const std::wstring& commandLine, const std::wstring& directory, int show) {
    // With no application named, Windows takes the program from the start of the command line, so
    // a path with spaces has to come quoted. An empty directory becomes null, which means the
    // caller's current one.
    return Spawn(nullptr, commandLine, directory.empty() ? nullptr : directory.c_str(), show);
}

bool RealPrograms::PlayWave(const std::wstring& path) {
    // Returns as soon as the sound has started. A missing file gives false and silence instead of
    // the system's default sound.
    return sndPlaySoundW(path.c_str(), SND_ASYNC | SND_NODEFAULT) != FALSE;
}

void RealPrograms::Beep() { MessageBeep(MB_OK); }

bool RealPrograms::EndWindows(UINT flags) {
    // Ending Windows needs the shutdown privilege on NT.
    HANDLE token = nullptr;
    // The privilege is normally held but disabled. Failures in this block are passed over, because
    // ExitWindowsEx gives the deciding answer.
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES tp{};
        if (LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid)) {
            tp.PrivilegeCount = 1;
            tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
        }
        CloseHandle(token);
    }
    // True means that the shutdown has begun, not that it has finished.
    return ExitWindowsEx(flags, 0) != FALSE;
}

POINT RealSystemValues::CursorPos() {
    POINT p{};
    // If the call fails, the point stays at 0, 0.
    GetCursorPos(&p);
    return p;
}

// The top bit says that the key is down now; the low bit, pressed since an earlier query, is
// masked out.
bool RealSystemValues::KeyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool RealDisks::DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)) return false;
    // The bytes open to the current user, which a disk quota can make fewer than the drive's total
    // free bytes. On failure freeBytes is left as it was.
    freeBytes = available.QuadPart;
    return true;
}

UINT RealDisks::DriveType(const std::wstring& root) { return GetDriveTypeW(root.c_str()); }

bool RealPrograms::StartFile(const std::wstring& file, const std::wstring& arguments, int show) {
    // The program is named on its own; the command line it sees is its quoted path and
    // the arguments, as a program started from a shortcut sees it.
    std::wstring commandLine = L"\"" + file + L"\"";
    // For C:\My Dir\a.scr with /s the line becomes "C:\My Dir\a.scr" /s.
    if (!arguments.empty()) commandLine += L" " + arguments;
    return Spawn(file.c_str(), commandLine, nullptr, show);
}

std::int16_t RealSystemValues::AsyncKeyState(int virtualKey) {
    return static_cast<std::int16_t>(GetAsyncKeyState(virtualKey));
}

DWORD RealSystemValues::LastInputTick() {
    LASTINPUTINFO info{};
    // The size has to be filled in first, or the call fails.
    info.cbSize = sizeof info;
    return GetLastInputInfo(&info) ? info.dwTime : 0;
}

// The system report.

bool RealSystemReport::Version(OsVersion& v) {
    // GetVersionEx reports what the program's manifest names, not the system: the
    // system's own record comes from ntdll.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    bool ok = false;
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        auto fn = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        // RtlGetVersion returns a status code, where 0 is success.
        ok = fn && fn(&info) == 0;
    }
    // Second choice, when ntdll or its function gave no answer.
    if (!ok) ok = GetVersionExW(&info) != FALSE;
    if (!ok) return false;
    v.platformId = info.dwPlatformId;
    v.major = info.dwMajorVersion;
    v.minor = info.dwMinorVersion;
    // A 64-bit program runs only on a 64-bit system.
    v.wordBits = static_cast<int>(sizeof(void*) * 8);
    return true;
}

DWORD RealSystemReport::ProcessorType() {
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    return si.dwProcessorType;
}

bool RealSystemReport::Memory(MemoryReport& m) {
    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    if (!GlobalMemoryStatusEx(&ms)) return false;
    m.totalPhys = ms.ullTotalPhys;
    m.availPhys = ms.ullAvailPhys;
    // These two are the commit limit and what is left of it, physical memory included, not the
    // size of the paging file alone.
    m.totalPageFile = ms.ullTotalPageFile;
    m.availPageFile = ms.ullAvailPageFile;
    return true;
}

bool RealSystemReport::ColourDepth(HWND window, int& planes, int& bitsPerPixel) {
    // The destructor gives the device context back on every return path. A null window yields the
    // context of the whole screen.
    struct WindowDc {
        HWND w;
        HDC dc;
        ~WindowDc() {
            if (dc) ReleaseDC(w, dc);
        }
    } held{window, GetDC(window)};
    if (!held.dc) return false;
    planes = GetDeviceCaps(held.dc, PLANES);
    bitsPerPixel = GetDeviceCaps(held.dc, BITSPIXEL);
    // Both outputs are already written when this returns false.
    return planes > 0 && bitsPerPixel > 0;
}

bool RealSystemReport::MousePresent() { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }

std::wstring RealSystemReport::SystemIniEntry(const std::wstring& section, const std::wstring& key) {
    wchar_t buf[256] = {};
    // A name without a path is looked up in the Windows directory. Values longer than 254
    // characters are cut, and n does not count the terminator.
    const DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buf, 255, L"System.ini");
    std::wstring v(buf, n);
    const std::size_t nul = v.find(L'\0');
    if (nul != std::wstring::npos) v.resize(nul);
    return v;
}

}  // namespace kesomaru::host
