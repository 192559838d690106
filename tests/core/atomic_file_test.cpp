// A whole file written in one step: whatever fails on the way, the old file is all there
// and nothing of the attempt is left beside it.
#include "core/atomic_file.h"
#include "core/path_checks.h"
#include "core/strings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace kesomaru {
namespace {

// Each test gets a directory of its own holding at most one file, path_, so any other name that
// Names() finds there is a leftover of the write under test. The file name is Japanese, which
// takes the path through the wide functions from end to end.
class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        // GetTempPathW ends its answer with a backslash, so the name is joined without one. The
        // process id keeps two runs at the same time out of each other's directory.
        dir_ = std::wstring(tmp) + L"kaf" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir_.c_str(), nullptr);
        path_ = dir_ + L"\\隊員.ici";
    }
    void TearDown() override {
        // A test may end with a fault still set. It is cleared here so that the next test does not
        // start with it.
        SetAtomicWriteFault({});
        for (const std::wstring& name : Names()) {
            const std::wstring p = dir_ + L"\\" + name;
            // DeleteFileW refuses a read-only file, and one test leaves such a file. Every entry
            // has to go, because RemoveDirectoryW removes an empty directory only.
            SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(p.c_str());
        }
        RemoveDirectoryW(dir_.c_str());
    }

    // Lists hidden files too, since FindFirstFileW filters nothing out. The order is the file
    // system's, so a comparison with more than one expected name would have to sort first.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW fd;
        const HANDLE h = FindFirstFileW((dir_ + L"\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L"..")) names.push_back(fd.cFileName);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
        return names;
    }
    // "(missing)" stands for a file that cannot be opened, which keeps it apart from an empty
    // file, whose answer is "".
    std::string Bytes() const {
        const HANDLE h = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "(missing)";
        std::string bytes(GetFileSize(h, nullptr), '\0');
        DWORD got = 0;
        if (!bytes.empty()) ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(h);
        return bytes;
    }

    std::wstring dir_, path_;
};

TEST_F(AtomicFile, WritesANewFileAndReplacesAnOldOneLeavingNothingBeside) {
    ASSERT_TRUE(WriteFileAtomic(path_, "first"));
    EXPECT_EQ(Bytes(), "first");
    // Over a longer old file: nothing of its tail stays; its attributes do.
    ASSERT_TRUE(WriteFileAtomic(path_, std::string(5000, 'x')));
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(WriteFileAtomic(path_, "new"));
    EXPECT_EQ(Bytes(), "new");
    EXPECT_TRUE(GetFileAttributesW(path_.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    // Empty text is content like any other: the file stays and has no bytes.
    ASSERT_TRUE(WriteFileAtomic(path_, ""));
    EXPECT_EQ(Bytes(), "");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"隊員.ici"});
}

TEST_F(AtomicFile, AFailureOnTheWayLeavesTheOldFileWhole) {
    const std::string old = "[Mine]\r\nColor=red\r\n[Files]\r\nIcon1=C:\\A1.ICO\r\n";
    // With 300 bytes to write, a fault after 299 strikes when one byte is left, and one after 17
    // strikes in the middle.
    const std::string next(300, 'n');
    struct Case {
        const char* what;
        AtomicWriteFault fault;
        unsigned long error;
    };
    // The faults follow the order of the work: writing, flushing, then the swap with the old file.
    // Each must come out as its own error code through the last argument.
    const Case cases[] = {
        {"disk full at once", {.failAfterBytes = 0}, ERROR_DISK_FULL},
        {"disk full part-way", {.failAfterBytes = 17}, ERROR_DISK_FULL},
        {"disk full at the last byte", {.failAfterBytes = 299}, ERROR_DISK_FULL},
        {"flush fails", {.failFlush = true}, ERROR_WRITE_FAULT},
        {"drive gone before the swap", {.failReplace = true}, ERROR_UNEXP_NET_ERR},
    };
    for (const bool existed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (existed ? " over a file" : " for a new file"));
            // The round for a new file comes second, and the round before it leaves the old file
            // in place, so it has to be deleted first.
            DeleteFileW(path_.c_str());
            // The fault of the previous case is still set and would make the write of the old text
            // fail.
            SetAtomicWriteFault({});
            if (existed) {
                ASSERT_TRUE(WriteFileAtomic(path_, old));
            }
            SetAtomicWriteFault(c.fault);
            // Starts at 0, so the expected code can only have come from the call.
            unsigned long error = 0;
            EXPECT_FALSE(WriteFileAtomic(path_, next, &error));
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(Bytes(), existed ? old : "(missing)");
            EXPECT_EQ(Names(), existed ? std::vector<std::wstring>{L"隊員.ici"} : std::vector<std::wstring>{})
                << "the temporary file is gone";
        }
    }
}

TEST_F(AtomicFile, WhatCannotBeReplacedIsRefused) {
    ASSERT_TRUE(WriteFileAtomic(path_, "old"));
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(WriteFileAtomic(path_, "new"));
    EXPECT_EQ(Bytes(), "old");
    EXPECT_FALSE(WriteFileAtomic(dir_, "new")) << "a directory";
    EXPECT_FALSE(WriteFileAtomic(dir_ + L"\\no such dir\\x.ici", "new"));
    // NUL with an extension still counts as the device, by the same rule the PathChecks cases
    // below show for com1.wav.
    EXPECT_FALSE(WriteFileAtomic(dir_ + L"\\NUL.ici", "new")) << "a device";
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"隊員.ici"});
}

TEST(PathChecks, DevicesAndOtherComputers) {
    struct Case {
        const wchar_t* path;
        bool device;
        const wchar_t* host;
    };
    // A path names a device if it starts with a device prefix, with slashes of either kind, or if
    // its last part, up to the dot and without blanks before it, is a reserved name in upper or
    // lower case. Longer names such as COM10 and a directory called con do not count. The host is
    // the first part after two leading slashes, spelled as given.
    const Case cases[] = {
        {L"C:\\ICONS\\CAT1.ICO", false, L""},
        {L"", false, L""},
        {L"\\\\.\\COM1", true, L""},
        {L"\\\\?\\C:\\ICONS\\CAT1.ICO", true, L""},
        {L"//./pipe/x", true, L""},
        {L"\\??\\C:\\x.wav", true, L""},
        {L"C:\\sounds\\NUL", true, L""},
        {L"C:\\sounds\\com1.wav", true, L""},
        {L"C:\\sounds\\LPT9 .wav", true, L""},
        {L"CON", true, L""},
        {L"C:AUX", true, L""},
        {L"C:\\sounds\\COM10.wav", false, L""},
        {L"C:\\sounds\\CONSOLE.wav", false, L""},
        {L"C:\\con\\x.wav", false, L""},
        {L"\\\\Server\\share\\bow.wav", false, L"Server"},
        {L"//server/share/a1.ico", false, L"server"},
        {L"\\\\サーバー\\共有\\a.ico", false, L"サーバー"},
        {L"\\\\host", false, L"host"},
        {L"\\ICONS\\CAT1.ICO", false, L""},
    };
    for (const Case& c : cases) {
        // Both questions are put to every path, so a device path must also give no host, though
        // \\.\COM1 begins with two backslashes as \\Server does.
        EXPECT_EQ(NamesDevice(c.path), c.device) << WideToUtf8(c.path);
        EXPECT_EQ(RemoteHost(c.path), c.host) << WideToUtf8(c.path);
    }
}

}  // namespace
}  // namespace kesomaru
