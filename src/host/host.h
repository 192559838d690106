// The seam to the outside world. Logic asks this interface for the clock, random
// draws, message boxes, program starts, sound, shutdown, help, pointer, keys and
// disks; the program installs the real side, the tests a scripted one.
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

class Host {
public:
    virtual ~Host() = default;

    // Clock.
    virtual LocalTime Now() = 0;
    double SecondsSinceMidnight();        // with the fraction
    std::wstring TodayYmd();              // "yyyymmdd"
    virtual double MonotonicSeconds() = 0;

    // Random draws in [0, 1), seeded from the clock by Randomize.
    virtual void Randomize() = 0;
    virtual double Rnd() = 0;

    // Message boxes: returns the button pressed (IDOK, IDYES, ...).
    virtual int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) = 0;

    // Starts a program from a command line; false when it could not be started.
    virtual bool StartProgram(const std::wstring& commandLine, const std::wstring& directory, int show) = 0;

    // Sound: false when the wave file could not be played.
    virtual bool PlayWave(const std::wstring& path) = 0;
    virtual void Beep() = 0;

    // Ends or restarts Windows (EWX_ flags); false when the system refused.
    virtual bool EndWindows(UINT flags) = 0;

    // Help: the contents page, or the topic of a context number.
    virtual void ShowHelpContents(HWND owner, const std::wstring& helpFile) = 0;
    virtual void ShowHelpContext(HWND owner, const std::wstring& helpFile, int context) = 0;

    // Pointer and keys, for the idle watch.
    virtual POINT CursorPos() = 0;
    virtual bool KeyDown(int virtualKey) = 0;

    // Disks: free bytes of a drive root (false when it cannot be read) and its drive type.
    virtual bool DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) = 0;
    virtual UINT DriveType(const std::wstring& root) = 0;
};

// The host in use; the real one unless a test installed another.
Host& host();
void SetHost(Host* h);  // nullptr restores the real host

}  // namespace kesomaru
