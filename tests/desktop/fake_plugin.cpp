// A stand-in image plug-in for the loader's tests. It has no GetPluginInfo. The "picture"
// is a text file: width height x-density y-density mode, where mode 0 makes GetPicture
// fail, 1 gives a solid picture of the size, 2 a header that claims more than its bits.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

#pragma pack(push, 1)
struct PictureInfo {
    long left, top;
    long width, height;
    WORD x_density, y_density;
    short colorDepth;
    HLOCAL hInfo;
};
#pragma pack(pop)

struct Order {
    long width = 0, height = 0;
    unsigned xd = 0, yd = 0;
    int mode = 0;
};

bool ReadOrder(LPCSTR path, Order& o) {
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    const int n = std::fscanf(f, "%ld %ld %u %u %d", &o.width, &o.height, &o.xd, &o.yd, &o.mode);
    std::fclose(f);
    return n == 5;
}

}  // namespace

extern "C" {

__declspec(dllexport) int __stdcall GetPictureInfo(LPCSTR buf, long, unsigned int, PictureInfo* info) {
    Order o;
    if (!ReadOrder(buf, o)) return 2;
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
    if (!ReadOrder(buf, o) || o.mode == 0) return 3;
    const long stride = (o.width * 3 + 3) & ~3L;
    HLOCAL info = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, sizeof(BITMAPINFOHEADER));
    HLOCAL bits = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<SIZE_T>(stride * o.height));
    auto* h = static_cast<BITMAPINFOHEADER*>(LocalLock(info));
    auto* p = static_cast<BYTE*>(LocalLock(bits));
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = o.mode == 2 ? 1000 : o.width;
    h->biHeight = o.mode == 2 ? 1000 : o.height;
    h->biPlanes = 1;
    h->biBitCount = 24;
    h->biCompression = BI_RGB;
    for (long y = 0; y < o.height; ++y)
        for (long x = 0; x < o.width; ++x) {
            BYTE* px = p + y * stride + x * 3;
            px[0] = 0x80;  // blue
            px[1] = 0x40;  // green
            px[2] = 0x20;  // red
        }
    LocalUnlock(info);
    LocalUnlock(bits);
    *pHBInfo = info;
    *pHBm = bits;
    return 0;
}

}  // extern "C"
