#pragma once

#include "host/host.h"

#include <random>

namespace kesomaru {

// The seam's real side: the system clock, the system's boxes, processes, sound and disks.
class RealHost final : public Host {
public:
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
    POINT CursorPos() override;
    bool KeyDown(int virtualKey) override;
    bool DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) override;
    UINT DriveType(const std::wstring& root) override;

private:
    std::mt19937 random_{12345u};
};

}  // namespace kesomaru
