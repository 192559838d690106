/*
 * Copies a window's rectangle from the screen into a DIB section and writes that as a BMP file.
 * The pixels come from the screen, so anything lying over the window is in the picture too.
 */
#include "support/window_shot.h"

#include "ui/form.h"
#include "ui/handles.h"

#include <cstdio>

namespace kesomaru {

void SaveWindowShot(HWND form, const char* path) {
    RECT r;
    GetWindowRect(form, &r);
    // The form and its direct children paint now; the pause and DoEvents give the rest time to
    // show before the copy.
    UpdateWindow(form);
    for (HWND h = GetWindow(form, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) UpdateWindow(h);
    Sleep(300);
    ui::DoEvents();
    const int w = r.right - r.left, hgt = r.bottom - r.top;
    ui::WindowDC screen(nullptr);
    HDC mem = CreateCompatibleDC(screen.get());
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = hgt;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, hgt, screen.get(), r.left, r.top, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so it comes out first.
    SelectObject(mem, old);
    const DWORD stride = ((w * 3 + 3) / 4) * 4, size = stride * hgt;
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(sizeof fh + sizeof bi.bmiHeader + size), 0, 0,
                        static_cast<DWORD>(sizeof fh + sizeof bi.bmiHeader)};
    // When the file cannot be opened nothing is written, but the GDI objects are still freed.
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
        std::fwrite(bits, size, 1, f);
        std::fclose(f);
    }
    DeleteObject(bmp);
    DeleteDC(mem);
}

}  // namespace kesomaru
