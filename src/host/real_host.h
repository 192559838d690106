// The seam's real sides: the system clock, the system's boxes, processes, sound and disks.
#pragma once

#include "host/host.h"

#include <random>

namespace kesomaru::host {

// Declares the Win32 sides that are used while nothing else is installed, one class per interface,
// plus a help side that ignores its calls. They need no arguments, since each is
// default-constructed on first use. Only the clock carries data from call to call; the others ask
// the system afresh each time. Nothing here locks, so threads sharing the random generator need
// their own guard.
class RealClock final : public Clock {
public:
    LocalTime Now() override;
    double MonotonicSeconds() override;
    void Randomize() override;
    double Rnd() override;

private:
    // The fixed seed gives the same sequence in every run until Randomize is called.
    std::mt19937 random_{12345u};
};

class RealPrompts final : public Prompts {
public:
    int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) override;
};

class RealPrograms final : public Programs {
public:
    // True says only that the process was created; its later exit code is not available.
    bool StartProgram(const std::wstring& commandLine, const std::wstring& directory, int show) override;
    bool PlayWave(const std::wstring& path) override;
    void Beep() override;
    bool EndWindows(UINT flags) override;
    // The screen saver.
    bool StartFile(const std::wstring& file, const std::wstring& arguments, int show) override;
};

class RealDisks final : public Disks {
public:
    bool DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) override;
    UINT DriveType(const std::wstring& root) override;
};

// SetForeground is not overridden, so the base class's call to SetForegroundWindow applies.
class RealSystemValues final : public SystemValues {
public:
    POINT CursorPos() override;
    bool KeyDown(int virtualKey) override;
    // The screen saver.
    std::int16_t AsyncKeyState(int virtualKey) override;
    // A 32-bit millisecond count that wraps after about 49.7 days; an unsigned difference of two
    // ticks stays right across one wrap.
    DWORD LastInputTick() override;
};

// The system report.
class RealSystemReport final : public SystemReport {
public:
    bool Version(OsVersion& v) override;
    DWORD ProcessorType() override;
    // The report is left unchanged when this returns false.
    bool Memory(MemoryReport& m) override;
    bool ColourDepth(HWND window, int& planes, int& bitsPerPixel) override;
    bool MousePresent() override;
    std::wstring SystemIniEntry(const std::wstring& section, const std::wstring& key) override;
    std::wstring DisplayAdapter() override;
    int MouseButtons(bool& wheel) override;
    std::wstring NetworkAdapter() override;
    std::wstring UiLanguageName() override;
    int KeyboardType(int& subtype) override;
};

// Until the program installs its help viewer, asking for help does nothing.
class NoHelp final : public Help {
public:
    // The base methods are pure virtual, so even a side that does nothing has to define them.
    void ShowHelpContents(HWND, const std::wstring&) override {}
    void ShowHelpContext(HWND, const std::wstring&, int) override {}
    void CloseHelp(HWND, const std::wstring&) override {}
};

}  // namespace kesomaru::host
