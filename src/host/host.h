// The seam to the outside world, as a few narrow interfaces: the clock and random
// draws; boxes; programs, sound and power; disks; system values (pointer and keys);
// help. Logic asks these for everything that would leave the program or depend on the
// moment; the program installs the real sides, the tests a scripted one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace kesomaru {

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 0;  // 0 = Sunday
};

// Days since 1899-12-30 plus the fraction of the day, as date-time values have always been counted on Windows.
double ToSerial(const LocalTime& t);
LocalTime FromSerial(double serial);
int DayOfWeek(int year, int month, int day);

namespace host {

// Time of day, dates, a monotonic count, random draws.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    double SecondsSinceMidnight();  // with the fraction
    std::wstring TodayYmd();        // "yyyymmdd"
    virtual double MonotonicSeconds() = 0;
    // Random draws in [0, 1), seeded from the clock by Randomize.
    virtual void Randomize() = 0;
    virtual double Rnd() = 0;
};

// Message boxes: returns the button pressed (IDOK, IDYES, ...).
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) = 0;
};

// Other programs, sound and the power of the machine.
class Programs {
public:
    virtual ~Programs() = default;
    // Starts a program from a command line; false when it could not be started.
    virtual bool StartProgram(const std::wstring& commandLine, const std::wstring& directory, int show) = 0;
    // False when the wave file could not be played.
    virtual bool PlayWave(const std::wstring& path) = 0;
    virtual void Beep() = 0;
    // Ends or restarts Windows (EWX_ flags); false when the system refused.
    virtual bool EndWindows(UINT flags) = 0;
    // Starts exactly that file with the arguments given (no command-line parsing of the
    // path, so a path with spaces starts that file and no other); false when it could not.
    virtual bool StartFile(const std::wstring& file, const std::wstring& arguments, int show) = 0;
};

// Disks: free bytes of a drive root (false when it cannot be read) and its drive type.
class Disks {
public:
    virtual ~Disks() = default;
    virtual bool DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) = 0;
    virtual UINT DriveType(const std::wstring& root) = 0;
};

// Values of the system and the desktop: pointer and keys, for the idle watch.
class SystemValues {
public:
    virtual ~SystemValues() = default;
    virtual POINT CursorPos() = 0;
    virtual bool KeyDown(int virtualKey) = 0;
    // The system's whole answer for a key (GetAsyncKeyState), all 16 bits.
    virtual std::int16_t AsyncKeyState(int virtualKey) = 0;
    // The system's tick count at the last key, button or pointer input (GetLastInputInfo);
    // 0 when the system has no answer.
    virtual DWORD LastInputTick() = 0;
    // Brings a window to the foreground; false when the system refused.
    virtual bool SetForeground(HWND window) { return SetForegroundWindow(window) != FALSE; }
};

// The help file: its contents page, or the topic of a context number. The program's
// viewer is installed by the program itself; without one, asking for help does nothing.
class Help {
public:
    virtual ~Help() = default;
    virtual void ShowHelpContents(HWND owner, const std::wstring& helpFile) = 0;
    virtual void ShowHelpContext(HWND owner, const std::wstring& helpFile, int context) = 0;
    // Closes the help window when it is open (the patrol is ending).
    virtual void CloseHelp(HWND owner, const std::wstring& helpFile) = 0;
};

// The system report (the system-information window).
// What the system-information window reports: the version, the processor, memory, the
// display's colour depth, whether a mouse is present and the System.ini entries.
struct OsVersion {
    DWORD platformId = 0;  // VER_PLATFORM_WIN32_WINDOWS (1) or VER_PLATFORM_WIN32_NT (2)
    DWORD major = 0, minor = 0;
    int wordBits = 32;  // the system's word size
};
struct MemoryReport {
    std::uint64_t totalPhys = 0, availPhys = 0, totalPageFile = 0, availPageFile = 0;  // bytes
};
class SystemReport {
public:
    virtual ~SystemReport() = default;
    virtual bool Version(OsVersion& v) = 0;               // false when the system would not say
    virtual DWORD ProcessorType() = 0;                     // 386, 486, 586, 8664 ...
    virtual bool Memory(MemoryReport& m) = 0;
    // Planes and bits per pixel of the device context of a window; false when the query failed.
    virtual bool ColourDepth(HWND window, int& planes, int& bitsPerPixel) = 0;
    virtual bool MousePresent() = 0;
    // The entry of System.ini, "" when it is missing or empty.
    virtual std::wstring SystemIniEntry(const std::wstring& section, const std::wstring& key) = 0;
    // What a system of today says in place of System.ini's driver lines; "" or 0 when it has
    // no answer. The display adapter that drives the primary screen:
    virtual std::wstring DisplayAdapter() = 0;
    // The mouse's buttons (0 = no answer) and whether it has a wheel.
    virtual int MouseButtons(bool& wheel) = 0;
    // The description of the first network adapter that is up (the loopback is none).
    virtual std::wstring NetworkAdapter() = 0;
    // The native name of the user interface language: "日本語 (日本)".
    virtual std::wstring UiLanguageName() = 0;
    // The keyboard type (0 = no answer) and its maker's subtype.
    virtual int KeyboardType(int& subtype) = 0;
};

// The sides in use: the real ones unless another was installed.
Clock& clock();
Prompts& prompts();
Programs& programs();
Disks& disks();
SystemValues& system();
Help& help();
SystemReport& systemReport();

// nullptr restores the real side.
void Install(Clock* c);
void Install(Prompts* p);
void Install(Programs* p);
void Install(Disks* d);
void Install(SystemValues* s);
void Install(Help* h);
void Install(SystemReport* r);

}  // namespace host
}  // namespace kesomaru
