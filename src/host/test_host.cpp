/*
 * Plays all seven host interfaces at once from fields that the test sets, and records what the
 * code under test asked for. Scripted draws and box answers are queues used up from the front,
 * with a fixed value once they are empty. Time stands still until SetNow or Advance moves it. The
 * object installs itself for its lifetime, and its destructor brings back the real sides.
 */
#include "host/test_host.h"

namespace kesomaru {

TestHost::TestHost() {
    // A fixed noon, so results do not depend on the day the tests run.
    SetNow(2026, 12, 16, 12, 0, 0);
    // The object converts to every interface, so the cast is needed to choose one Install
    // overload.
    host::Install(static_cast<host::Clock*>(this));
    host::Install(static_cast<host::Prompts*>(this));
    host::Install(static_cast<host::Programs*>(this));
    host::Install(static_cast<host::Disks*>(this));
    host::Install(static_cast<host::SystemValues*>(this));
    host::Install(static_cast<host::Help*>(this));
    host::Install(static_cast<host::SystemReport*>(this));
}

TestHost::~TestHost() {
    host::Install(static_cast<host::Clock*>(nullptr));
    host::Install(static_cast<host::Prompts*>(nullptr));
    host::Install(static_cast<host::Programs*>(nullptr));
    host::Install(static_cast<host::Disks*>(nullptr));
    host::Install(static_cast<host::SystemValues*>(nullptr));
    host::Install(static_cast<host::Help*>(nullptr));
    host::Install(static_cast<host::SystemReport*>(nullptr));
}

void TestHost::SetNow(int year, int month, int day, int hour, int minute, int second, int ms) {
    // The weekday is worked out from the date, so the two cannot disagree.
    now = LocalTime{year, month, day, hour, minute, second, ms, DayOfWeek(year, month, day)};
}

void TestHost::Advance(double seconds) {
    monotonic += seconds;
    // FromSerial rounds to whole seconds and returns no milliseconds, so they are set aside and
    // put back: 90 seconds after 12:00:00.250 is 12:01:30.250. The monotonic count takes the
    // fraction of seconds as well.
    const int ms = now.millisecond;
    LocalTime t = FromSerial(ToSerial(LocalTime{now.year, now.month, now.day, now.hour, now.minute, now.second, 0, 0}) +
                             seconds / 86400.0);
    t.millisecond = ms;
    now = t;
}

LocalTime TestHost::Now() { return now; }
double TestHost::MonotonicSeconds() { return monotonic; }
// Only counted; the scripted draws stay as they are.
void TestHost::Randomize() { ++randomizeCalls; }

double TestHost::Rnd() {
    // Runs before the queue is looked at, so the hook can still add the draw that is about to be
    // taken.
    if (beforeDraw) beforeDraw();
    if (draws.empty()) return 0.0;
    const double d = draws.front();
    draws.pop_front();
    return d;
}

int TestHost::ShowMessage(HWND, const std::wstring& text, const std::wstring& title, UINT flags) {
    // Recorded before the hook runs, so the hook can inspect this box and queue its answer. With
    // no answer queued the box returns IDOK.
    boxes.push_back({text, title, flags});
    if (whileBoxShows) whileBoxShows();
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

bool TestHost::StartProgram(const std::wstring& commandLine, const std::wstring& directory, int show) {
    // Attempts are recorded even when the start is set to fail.
    starts.push_back({commandLine, directory, show});
    return startSucceeds;
}

bool TestHost::PlayWave(const std::wstring& path) {
    auto it = playableWaves.find(path);
    // A wave plays only if the test lists its path as true; refused ones do not enter the played
    // list.
    if (it == playableWaves.end() || !it->second) return false;
    played.push_back(path);
    return true;
}

void TestHost::Beep() { ++beeps; }

bool TestHost::EndWindows(UINT flags) {
    exits.push_back(flags);
    return exitSucceeds;
}

// The contents page is recorded as context 0, so it looks the same as a request for topic 0.
void TestHost::ShowHelpContents(HWND, const std::wstring& helpFile) { helps.push_back({helpFile, 0}); }
void TestHost::ShowHelpContext(HWND, const std::wstring& helpFile, int context) { helps.push_back({helpFile, context}); }
void TestHost::CloseHelp(HWND, const std::wstring&) { ++helpCloses; }
POINT TestHost::CursorPos() { return cursor; }

bool TestHost::KeyDown(int virtualKey) {
    auto it = keys.find(virtualKey);
    return it != keys.end() && it->second;
}

bool TestHost::DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) {
    // Notes the thread's error mode at the moment of the query, so a test can check what the
    // caller had set around it.
    diskErrorModes.push_back(static_cast<UINT>(GetThreadErrorMode()));
    auto it = diskFree.find(root);
    if (it == diskFree.end()) return false;
    freeBytes = it->second;
    return true;
}

UINT TestHost::DriveType(const std::wstring& root) {
    auto it = driveTypes.find(root);
    // A root that the test did not list is reported as not existing.
    return it == driveTypes.end() ? DRIVE_NO_ROOT_DIR : it->second;
}

// The screen saver.
bool TestHost::StartFile(const std::wstring& file, const std::wstring& arguments, int show) {
    fileStarts.push_back({file, arguments, show});
    return startSucceeds;
}

DWORD TestHost::LastInputTick() { return lastInputTick; }

bool TestHost::SetForeground(HWND window) {
    foregroundAsked.push_back(window);
    // Unless refused, this makes the real system call through the base class, so the outcome then
    // depends on the window.
    return !refuseForeground && host::SystemValues::SetForeground(window);
}

std::int16_t TestHost::AsyncKeyState(int virtualKey) {
    ++keyStateQueries;
    auto it = keyStates.find(virtualKey);
    // An entry here supplies all 16 bits and wins over the simple up or down state, which can only
    // give the top bit or 0.
    if (it != keyStates.end()) return it->second;
    return KeyDown(virtualKey) ? static_cast<std::int16_t>(0x8000) : std::int16_t{0};
}


// The system report.

bool TestHost::Version(host::OsVersion& v) {
    // The caller's record stays untouched when the version is set as unknown; Memory does the
    // same.
    if (versionKnown) v = version;
    return versionKnown;
}

DWORD TestHost::ProcessorType() { return processorType; }

bool TestHost::Memory(host::MemoryReport& m) {
    if (memoryKnown) m = memory;
    return memoryKnown;
}

bool TestHost::ColourDepth(HWND, int& planes, int& bits) {
    if (!colourKnown) return false;
    planes = colourPlanes;
    bits = bitsPerPixel;
    return true;
}

bool TestHost::MousePresent() { return mousePresent; }

std::wstring TestHost::SystemIniEntry(const std::wstring& section, const std::wstring& key) {
    // Entries are stored as section, slash, key: section boot and key mouse.drv are found under
    // boot/mouse.drv.
    const auto it = systemIni.find(section + L"/" + key);
    return it == systemIni.end() ? std::wstring() : it->second;
}


}  // namespace kesomaru
