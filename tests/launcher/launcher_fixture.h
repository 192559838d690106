// What the launcher tests share: a scratch directory of real files, the fixture program
// that notes where it was started, and the state every test starts from.
#pragma once

#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "launcher/launcher_state.h"
#include "support/reset_state.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace kesomaru::launcher_test {

inline std::wstring TestProgramDir() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring p = self;
    return p.substr(0, p.find_last_of(L'\\'));
}

// The fixture program: writes started.txt (its path, its command line) where it runs.
inline std::wstring FixtureProgram() { return TestProgramDir() + L"\\launcher_fixture.exe"; }

// An icon of the program's own, as a file.
inline std::wstring IconSource(const wchar_t* name) { return TestProgramDir() + L"\\..\\icons\\" + name; }

// A fresh directory of its own under the temporary directory, removed at the end.
class Scratch {
public:
    Scratch() {
        wchar_t tmp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, tmp);
        dir_ = std::wstring(tmp) + L"kesomaru_launcher_" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(counter_++);
        CreateDirectoryW(dir_.c_str(), nullptr);
    }
    ~Scratch() { Remove(dir_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::wstring& dir() const { return dir_; }
    std::wstring Path(const std::wstring& name) const { return dir_ + L"\\" + name; }
    std::wstring MakeDir(const std::wstring& name) const {
        const std::wstring p = Path(name);
        CreateDirectoryW(p.c_str(), nullptr);
        return p;
    }
    std::wstring Copy(const std::wstring& from, const std::wstring& name) const {
        const std::wstring p = Path(name);
        CopyFileW(from.c_str(), p.c_str(), FALSE);
        return p;
    }
    std::wstring Write(const std::wstring& name, const std::string& bytes) const {
        const std::wstring p = Path(name);
        HANDLE f = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD n = 0;
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(f);
        return p;
    }

private:
    static void Remove(const std::wstring& path) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = fd.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring p = path + L"\\" + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(p);
                else
                    DeleteFileW(p.c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(path.c_str());
    }
    static inline int counter_ = 0;
    std::wstring dir_;
};

// The two lines the fixture wrote in dir, waiting for it up to ten seconds; empty when
// it never ran there.
inline bool ReadStarted(const std::wstring& dir, std::wstring& program, std::wstring& commandLine) {
    const std::wstring file = dir + L"\\started.txt";
    for (int i = 0; i < 200; ++i) {
        HANDLE f = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            wchar_t buf[2048] = {};
            DWORD n = 0;
            ReadFile(f, buf, sizeof buf - sizeof(wchar_t), &n, nullptr);
            CloseHandle(f);
            std::wstring text(buf, n / sizeof(wchar_t));
            const std::size_t a = text.find(L"\r\n");
            const std::size_t b = a == std::wstring::npos ? a : text.find(L"\r\n", a + 2);
            if (b != std::wstring::npos) {
                program = text.substr(0, a);
                commandLine = text.substr(a + 2, b - a - 2);
                return true;
            }
        }
        Sleep(50);
    }
    return false;
}

// Program state as a fresh start writes it, with the process's real current directory
// as the one the program started in.
inline void ResetLauncherState() {
    ResetState();
    StartDir = CurrentDir();
    StartDrive = AnsiLeft(StartDir, 2);
    for (auto& slot : Launchers) slot = LauncherEntry{};
    LauncherSize = 2;
    LauncherWidth = 2500;
}

}  // namespace kesomaru::launcher_test
