// The seam's test side: a clock the test sets, scripted draws and answers, and a
// record of everything the program tried to show, start, play or shut down. One object
// serves as every side of the seam while it lives.
#pragma once

#include "host/host.h"
#include "host/test_desktop_settings.h"
#include "host/test_displays.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kesomaru {

class TestHost final : public host::Clock,
                       public host::Prompts,
                       public host::Programs,
                       public host::Disks,
                       public host::SystemValues,
                       public host::Help,
                       public host::SystemReport {
public:
    struct Box {
        std::wstring text, title;
        UINT flags = 0;
    };
    struct Start {
        std::wstring commandLine, directory;
        int show = 0;
    };
    struct Help {
        std::wstring file;
        int context = 0;  // 0 = contents
    };

    TestHost();            // installs itself as every side of the seam
    ~TestHost() override;  // restores the real sides
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // The clock: "it is 19:59:59 on 2026-12-16".
    void SetNow(int year, int month, int day, int hour, int minute, int second, int ms = 0);
    void Advance(double seconds);
    LocalTime now;
    double monotonic = 1000.0;

    // Draws handed out in order; when none are queued, 0.0.
    std::deque<double> draws;
    std::function<void()> beforeDraw;  // runs at every draw (a test may make it throw)
    int randomizeCalls = 0;

    // Answers for message boxes in order; when none are queued, IDOK.
    std::deque<int> answers;
    std::vector<Box> boxes;
    std::function<void()> whileBoxShows;  // runs while a box is "up", before it is answered

    bool startSucceeds = true;
    std::vector<Start> starts;

    std::map<std::wstring, bool> playableWaves;  // path -> plays; others fail
    std::vector<std::wstring> played;
    int beeps = 0;

    bool exitSucceeds = true;
    std::vector<UINT> exits;

    std::vector<Help> helps;
    int helpCloses = 0;

    POINT cursor{0, 0};
    std::map<int, bool> keys;
    // The screen saver.
    struct FileStart {
        std::wstring file, arguments;
        int show = 0;
    };
    std::vector<FileStart> fileStarts;
    // A key's whole answer; absent keys answer 0x8000 when `keys` holds them down, else 0.
    std::map<int, std::int16_t> keyStates;
    int keyStateQueries = 0;
    // The system's last-input tick; 0 is no answer.
    DWORD lastInputTick = 0;
    bool StartFile(const std::wstring& file, const std::wstring& arguments, int show) override;
    std::int16_t AsyncKeyState(int virtualKey) override;
    DWORD LastInputTick() override;
    // The foreground: refused when the test says so, else the real change.
    bool refuseForeground = false;
    std::vector<HWND> foregroundAsked;
    bool SetForeground(HWND window) override;

    // The desktop's own settings and the wallpaper calls.
    TestDesktopSettings desktop;
    // The monitors and the foreground window (one 640 x 480 monitor unless the test says otherwise).
    TestDisplays displays;

    std::map<std::wstring, std::uint64_t> diskFree;  // root -> free bytes; absent = unreadable
    std::vector<UINT> diskErrorModes;                // the thread's error mode at each free-space query
    std::map<std::wstring, UINT> driveTypes;          // absent = DRIVE_NO_ROOT_DIR

    // The system report: a Windows 95 machine with a Pentium, 24-bit colour and a mouse.
    bool versionKnown = true;
    host::OsVersion version{VER_PLATFORM_WIN32_WINDOWS, 4, 0, 32};
    DWORD processorType = 586;
    bool memoryKnown = true;
    host::MemoryReport memory{16777216, 4194304, 50331648, 33554432};
    bool colourKnown = true;
    int colourPlanes = 1, bitsPerPixel = 24;
    bool mousePresent = true;
    std::map<std::wstring, std::wstring> systemIni;  // "section/key" -> value; absent = missing
    bool Version(host::OsVersion& v) override;
    DWORD ProcessorType() override;
    bool Memory(host::MemoryReport& m) override;
    bool ColourDepth(HWND window, int& planes, int& bitsPerPixel) override;
    bool MousePresent() override;
    std::wstring SystemIniEntry(const std::wstring& section, const std::wstring& key) override;
    // What the machine says of its devices today: by default nothing at all.
    std::wstring displayAdapter, networkAdapter, uiLanguage;
    int mouseButtons = 0;
    bool mouseWheel = false;
    int keyboardType = 0, keyboardSubtype = 0;
    std::wstring DisplayAdapter() override { return displayAdapter; }
    int MouseButtons(bool& wheel) override {
        wheel = mouseWheel;
        return mouseButtons;
    }
    std::wstring NetworkAdapter() override { return networkAdapter; }
    std::wstring UiLanguageName() override { return uiLanguage; }
    int KeyboardType(int& subtype) override {
        subtype = keyboardSubtype;
        return keyboardType;
    }

    LocalTime Now() override;
    double MonotonicSeconds() override;
    void Randomize() override;
    double Rnd() override;
    int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) override;
    bool StartProgram(const std::wstring& commandLine, const std::wstring& directory, int show) override;
    bool PlayWave(const std::wstring& path) override;
    void Beep() override;
    bool EndWindows(UINT flags) override;
    void ShowHelpContents(HWND owner, const std::wstring& helpFile) override;
    void ShowHelpContext(HWND owner, const std::wstring& helpFile, int context) override;
    void CloseHelp(HWND owner, const std::wstring& helpFile) override;
    POINT CursorPos() override;
    bool KeyDown(int virtualKey) override;
    bool DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) override;
    UINT DriveType(const std::wstring& root) override;
};

}  // namespace kesomaru
