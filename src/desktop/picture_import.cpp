#include "desktop/picture_import.h"

#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "desktop/desktop_state.h"
#include "host/host.h"
#include "ui/handles.h"
#include "ui/picture_box.h"

#include <algorithm>
#include <vector>

namespace kesomaru {

namespace {

using GetPluginInfoFn = int(__stdcall*)(int infono, LPSTR buf, int buflen);
using GetPictureInfoFn = int(__stdcall*)(LPCSTR buf, long len, unsigned int flag, PluginPictureInfo* lpInfo);
using GetPictureFn = int(__stdcall*)(LPCSTR buf, long len, unsigned int flag, HANDLE* pHBInfo, HANDLE* pHBm,
                                     FARPROC lpPrgressCallback, long lData);

// The error numbers the messages show, as the program has always numbered them.
constexpr int kOutOfMemory = 7;
constexpr int kLibraryNotLoaded = 48;
constexpr int kEntryNotFound = 453;

struct PluginError {
    int number = 0;
    std::wstring text;
};

PluginError ErrorOf(int number) {
    switch (number) {
    case kOutOfMemory: return {number, L"メモリが不足しています。"};
    case kLibraryNotLoaded: return {number, L"DLL の読み込みでエラーが発生しました。"};
    case kEntryNotFound: return {number, L"DLL の関数が見つかりません。"};
    default: return {number, L"エラーが発生しました。"};
    }
}

std::wstring g_pluginDir;

// One plug-in library, loaded for one operation and let go after it.
class PluginLibrary {
public:
    explicit PluginLibrary(const std::wstring& kind) {
        const std::wstring name = PluginLibraryName(kind);
        if (name.empty()) return;
        // A damaged library must not bring up a system box of its own.
        DWORD oldMode = 0;
        const bool modeSet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode) != FALSE;
        module_ = LoadLibraryExW((PluginDirectory() + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (modeSet) SetThreadErrorMode(oldMode, nullptr);
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    ~PluginLibrary() {
        if (module_) FreeLibrary(module_);
    }
    bool loaded() const { return module_ != nullptr; }
    template <typename Fn>
    Fn Entry(const char* name) const {
        return module_ ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
    }

private:
    HMODULE module_ = nullptr;
};

void ShowError(HWND owner, const PluginError& e, const std::wstring& kind) {
    std::wstring text = L"ERR:" + std::to_wstring(e.number) + L" " + e.text;
    if (e.number == kLibraryNotLoaded) text += L"\r\r" + PluginLibraryName(kind) + L" が見つかりません。";
    host::prompts().ShowMessage(owner, text, kAppTitle, MB_OK | MB_ICONINFORMATION);
}

// The path as the plug-in takes it, in code page 932; a path the code page lacks a
// character of goes by its short name.
std::string PluginPath(const std::wstring& path) {
    std::string bytes;
    if (ToAnsiExact(path, bytes)) return bytes;
    const DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (n > 0) {
        std::wstring shortPath(n, L'\0');
        const DWORD got = GetShortPathNameW(path.c_str(), shortPath.data(), n);
        if (got > 0 && got < n) {
            shortPath.resize(got);
            if (ToAnsiExact(shortPath, bytes)) return bytes;
        }
    }
    return ToAnsi(path);
}

// A movable memory block, locked while this lives.
class LockedBlock {
public:
    explicit LockedBlock(HANDLE h) : h_(h), p_(h ? LocalLock(h) : nullptr) {}
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() { Unlock(); }
    void* get() const { return p_; }
    SIZE_T size() const { return h_ ? LocalSize(h_) : 0; }
    void Unlock() {
        if (p_) LocalUnlock(h_);
        p_ = nullptr;
    }

private:
    HANDLE h_;
    void* p_;
};

// The largest side of a picture taken from a plug-in, as the record's own limit.
constexpr LONG kLargestSide = 0x7FFF;

// Whether a bitmap from a plug-in can be written as it is: a whole header (its size is
// looked at before any field after it), sides of a sane size, its colour table and the
// rows to be written all within the blocks the plug-in handed over. Sets lines to the
// rows to write: the picture's height or the bitmap's, whichever is less.
bool UsableBitmap(const LockedBlock& info, const LockedBlock& bits, LONG pictureHeight, int& lines) {
    if (!info.get() || !bits.get() || info.size() < sizeof(BITMAPINFOHEADER)) return false;
    const auto* h = static_cast<const BITMAPINFOHEADER*>(info.get());
    if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biSize > info.size() || h->biPlanes != 1) return false;
    // The height is signed (negative: rows from the top); its size is taken in 64 bits,
    // where the lowest 32-bit value has a magnitude too.
    const long long height = h->biHeight < 0 ? -static_cast<long long>(h->biHeight) : h->biHeight;
    if (h->biWidth <= 0 || h->biWidth > kLargestSide || height == 0 || height > kLargestSide) return false;
    const WORD bpp = h->biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    unsigned long long table = 0;
    if (h->biCompression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32) return false;
        table = h->biSize == sizeof(BITMAPINFOHEADER) ? 3 * sizeof(DWORD) : 0;
    } else if (h->biCompression != BI_RGB) {
        return false;
    } else if (bpp <= 8) {
        const unsigned long long most = 1ull << bpp;
        table = (h->biClrUsed == 0 || h->biClrUsed > most ? most : h->biClrUsed) * sizeof(RGBQUAD);
    }
    if (h->biSize + table > info.size()) return false;
    lines = static_cast<int>(std::min<long long>(pictureHeight, height));
    const unsigned long long stride = (static_cast<unsigned long long>(h->biWidth) * bpp + 31) / 32 * 4;
    return stride * static_cast<unsigned long long>(lines) <= bits.size();
}

// Writes the bits into the surface's bitmap. The bitmap is taken out of its context
// meanwhile, as SetDIBits wants it.
void WriteBits(HDC dc, const void* bits, const BITMAPINFO* info, int lines) {
    HBITMAP target = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    ui::Bitmap placeholder(CreateBitmap(1, 1, 1, 1, nullptr));
    if (!target || !placeholder) return;
    SelectObject(dc, placeholder.get());
    SetDIBits(dc, target, 0, static_cast<UINT>(lines), bits, info, DIB_RGB_COLORS);
    SelectObject(dc, target);
}

// Pixels that are not square: the box's width is its height times horizontal over
// vertical density. A vertical density of 0 has no ratio; the box keeps its width.
void ApplyPictureDensity(ui::PictureBox& box, const PluginPictureInfo& info) {
    if (info.x_density == info.y_density || info.y_density == 0) return;
    box.Move(box.left(), box.top(), box.height() * info.x_density / info.y_density, box.height());
}

}  // namespace

std::wstring PluginLibraryName(const std::wstring& kind) {
    if (kind == L"JPG") return L"IFJPEG.SPI";
    if (kind == L"GIF") return L"IFGIF.SPI";
    return {};
}

std::wstring PluginDirectory() { return g_pluginDir.empty() ? WithBackslash(ProgramDir()) : g_pluginDir; }

void SetPluginDirectory(const std::wstring& directory) {
    g_pluginDir = directory.empty() ? std::wstring() : WithBackslash(directory);
}

std::wstring PluginQuery(const std::wstring& kind, int infoNumber, HWND owner) {
    PluginLibrary library(kind);
    if (!library.loaded()) return L"NotFound";
    const auto getPluginInfo = library.Entry<GetPluginInfoFn>("GetPluginInfo");
    if (!getPluginInfo) {
        ShowError(owner, ErrorOf(kEntryNotFound), kind);
        return {};
    }
    // One byte more than the plug-in is told of, so the text always ends.
    std::vector<char> buf(257, '\0');
    getPluginInfo(infoNumber, buf.data(), 256);
    return FromAnsi(std::string(buf.data()));
}

void BuildPictureFilePattern() {
    std::wstring pattern = L"*.bmp";
    if (PluginQuery(L"JPG", 0) != L"NotFound") pattern += L";*.jpg";
    if (PluginQuery(L"GIF", 0) != L"NotFound") pattern += L";*.gif";
    PictureFilePattern = pattern;
}

void ShowPluginInformation(HWND owner) {
    for (const wchar_t* kind : {L"JPG", L"GIF"}) {
        const std::wstring first = PluginQuery(kind, 0, owner);
        if (first == L"NotFound") continue;
        std::wstring text = first + L"\r";
        for (int n = 1; n <= 3; ++n) text += PluginQuery(kind, n, owner) + L"\r";
        host::prompts().ShowMessage(owner, text, L"Susie 32bit Plug-in 情報 (" + std::wstring(kind) + L")",
                                    MB_OK | MB_ICONINFORMATION);
    }
}

bool LoadPluginPicture(const std::wstring& kind, ui::PictureBox& box, const std::wstring& path, HWND owner) {
    PluginLibrary library(kind);
    if (!library.loaded()) {
        ShowError(owner, ErrorOf(kLibraryNotLoaded), kind);
        return false;
    }
    const auto getPictureInfo = library.Entry<GetPictureInfoFn>("GetPictureInfo");
    const auto getPicture = library.Entry<GetPictureFn>("GetPicture");
    if (!getPictureInfo || !getPicture) {
        ShowError(owner, ErrorOf(kEntryNotFound), kind);
        return false;
    }
    const std::string file = PluginPath(path);
    // 1. What the plug-in makes of the file; a picture it cannot read changes nothing.
    PluginPictureInfo info{};
    if (getPictureInfo(file.c_str(), 0, 0, &info) != 0) return false;
    if (info.width <= 0 || info.height <= 0 || info.width > 0x7FFF || info.height > 0x7FFF) return false;
    // 2. The box takes the picture's size.
    box.Move(box.left(), box.top(), static_cast<double>(info.width) * TwipsPerPixel,
             static_cast<double>(info.height) * TwipsPerPixel);
    // 3. The text information is ours now; nothing here reads it.
    if (info.hInfo) {
        LocalUnlock(info.hInfo);
        LocalFree(info.hInfo);
    }
    // 4. and 5. The decoded picture, onto a cleared surface of its size.
    HANDLE hInfo = nullptr, hBits = nullptr;
    const int result = getPicture(file.c_str(), 0, 0, &hInfo, &hBits, nullptr, 0);
    ui::Surface& surface = box.surface();
    surface.Resize(info.width, info.height);
    surface.Clear();
    bool shown = false;
    if (result == 0) {
        // 7. The bits into the surface's bitmap; 8. the surface shows them.
        LockedBlock header(hInfo), bits(hBits);
        int lines = 0;
        if (!header.get() || !bits.get()) {
            ShowError(owner, ErrorOf(kOutOfMemory), kind);
        } else if (UsableBitmap(header, bits, info.height, lines)) {
            WriteBits(surface.dc(), bits.get(), static_cast<const BITMAPINFO*>(header.get()), lines);
            shown = true;
        }
        // 9. Unlocked, then freed: the bits, then the header. Only a call that succeeded
        // hands its blocks over; after a failed one they are not ours, whatever it left.
        bits.Unlock();
        header.Unlock();
        if (hBits) LocalFree(hBits);
        if (hInfo) LocalFree(hInfo);
    }
    // 6. A picture that could not be decoded leaves the blank surface.
    box.Refresh();
    // 10.
    ApplyPictureDensity(box, info);
    return shown;
}

}  // namespace kesomaru
