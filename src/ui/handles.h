// Owning wrappers for GDI and USER handles. Copying is forbidden, moving hands the
// handle over. Each kind keeps a count of the handles alive, so tests can see a leak
// (Wine answers GetGuiResources with 0).
#pragma once

#include <windows.h>

#include <utility>

namespace kesomaru::ui {

enum class HandleKind { Gdi, Icon, MemoryDC, Count_ };

int LiveHandles(HandleKind kind);
void CountHandle(HandleKind kind, int delta);

template <typename H, HandleKind Kind, typename Free>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(H h) : h_(h) {
        if (h_) CountHandle(Kind, +1);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.h_, nullptr), false);
        return *this;
    }
    ~UniqueHandle() { reset(); }

    H get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void reset(H h = nullptr, bool count = true) {
        if (h_) {
            Free{}(h_);
            CountHandle(Kind, -1);
        }
        h_ = h;
        if (h_ && count) CountHandle(Kind, +1);
    }
    H release() {
        if (h_) CountHandle(Kind, -1);
        return std::exchange(h_, nullptr);
    }

private:
    H h_ = nullptr;
};

struct DeleteGdi {
    void operator()(HGDIOBJ h) const { DeleteObject(h); }
};
struct DestroyIconFree {
    void operator()(HICON h) const { DestroyIcon(h); }
};
struct DeleteDCFree {
    void operator()(HDC h) const { DeleteDC(h); }
};

using Bitmap = UniqueHandle<HBITMAP, HandleKind::Gdi, DeleteGdi>;
using Font = UniqueHandle<HFONT, HandleKind::Gdi, DeleteGdi>;
using Brush = UniqueHandle<HBRUSH, HandleKind::Gdi, DeleteGdi>;
using Pen = UniqueHandle<HPEN, HandleKind::Gdi, DeleteGdi>;
using Region = UniqueHandle<HRGN, HandleKind::Gdi, DeleteGdi>;
using Icon = UniqueHandle<HICON, HandleKind::Icon, DestroyIconFree>;
using MemoryDC = UniqueHandle<HDC, HandleKind::MemoryDC, DeleteDCFree>;

// A window's (or the screen's) device context, released at scope end.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// An object selected into a device context for the scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (old_) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint/EndPaint for the scope.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    HDC get() const { return dc_; }
    const RECT& rect() const { return ps_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_ = nullptr;
};

}  // namespace kesomaru::ui
