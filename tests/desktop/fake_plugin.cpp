// A stand-in image plug-in for the loader's tests. It has no GetPluginInfo. The "picture"
// is a text file: width height x-density y-density mode [log], where mode 0 makes GetPicture
// fail, 1 gives a solid picture of the size, 2 a header that claims more than its bits, and
// the modes of BadOutput below hand over damaged output. When a log file is named, every
// call adds a line to it ("info", "picture"), and a failed call that still handed out
// blocks adds "kept" and their two handles.
#include "host/plugin_record.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

using PictureInfo = kesomaru::PluginPictureInfo;

struct Order {
    long width = 0, height = 0;
    unsigned xd = 0, yd = 0;
    int mode = 0;
    char log[MAX_PATH] = {};
};

// Damaged output: a header block too short for its fields, a header that says it is
// shorter than it is, heights no picture has, rows from the top, and a failed call that
// hands out blocks all the same.
enum BadOutput {
    kShortBlock = 3,
    kShortHeader = 4,
    kLowestHeight = 5,
    kHugeHeight = 6,
    kTopDown = 7,
    kFailedWithBlocks = 8,
};

bool ReadOrder(LPCSTR path, Order& o) {
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    const int n = std::fscanf(f, "%ld %ld %u %u %d %259s", &o.width, &o.height, &o.xd, &o.yd, &o.mode, o.log);
    std::fclose(f);
    return n >= 5;
}

void Log(const Order& o, const char* line) {
    if (!o.log[0]) return;
    if (FILE* f = std::fopen(o.log, "a")) {
        std::fputs(line, f);
        std::fputs("\n", f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" {

__declspec(dllexport) int __stdcall GetPictureInfo(LPCSTR buf, long, unsigned int, PictureInfo* info) {
    Order o;
    if (!ReadOrder(buf, o)) return 2;
    Log(o, "info");
    info->left = info->top = 0;
    info->width = o.width;
    info->height = o.height;
    info->x_density = static_cast<WORD>(o.xd);
    info->y_density = static_cast<WORD>(o.yd);
    info->colorDepth = 24;
    // Some text information, which becomes the caller's to free.
    info->hInfo = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 16);
    return 0;
}

__declspec(dllexport) int __stdcall GetPicture(LPCSTR buf, long, unsigned int, HANDLE* pHBInfo, HANDLE* pHBm,
                                               FARPROC, long) {
    *pHBInfo = *pHBm = nullptr;
    Order o;
    if (!ReadOrder(buf, o)) return 3;
    Log(o, "picture");
    if (o.mode == 0) return 3;
    const long stride = (o.width * 3 + 3) & ~3L;
    HLOCAL info = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, o.mode == kShortBlock ? 8 : sizeof(BITMAPINFOHEADER));
    HLOCAL bits = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<SIZE_T>(stride * o.height));
    auto* h = static_cast<BITMAPINFOHEADER*>(LocalLock(info));
    auto* p = static_cast<BYTE*>(LocalLock(bits));
    if (o.mode == kShortBlock) {
        // Only as far as the width: the height and all after it are outside the block.
        h->biSize = sizeof(BITMAPINFOHEADER);
        h->biWidth = o.width;
    } else {
        h->biSize = o.mode == kShortHeader ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER);
        h->biWidth = o.mode == 2 ? 1000 : o.width;
        h->biHeight = o.mode == 2                ? 1000
                      : o.mode == kLowestHeight ? static_cast<LONG>(0x80000000u)
                      : o.mode == kHugeHeight   ? 0x7FFFFFFF
                      : o.mode == kTopDown      ? -o.height
                                                : o.height;
        h->biPlanes = 1;
        h->biBitCount = 24;
        h->biCompression = BI_RGB;
    }
    for (long y = 0; y < o.height; ++y)
        for (long x = 0; x < o.width; ++x) {
            BYTE* px = p + y * stride + x * 3;
            px[0] = 0x80;  // blue
            px[1] = 0x40;  // green
            px[2] = 0x20;  // red
        }
    // The top row marked, so that the order of the rows shows.
    const long top = o.mode == kTopDown ? 0 : o.height - 1;
    for (long x = 0; x < o.width && top >= 0; ++x) p[top * stride + x * 3 + 2] = static_cast<BYTE>(0xF0);
    LocalUnlock(info);
    LocalUnlock(bits);
    *pHBInfo = info;
    *pHBm = bits;
    if (o.mode == kFailedWithBlocks) {
        char line[80];
        std::snprintf(line, sizeof line, "kept %llx %llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(info)),
                      static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(bits)));
        Log(o, line);
        return 5;
    }
    return 0;
}

}  // extern "C"
