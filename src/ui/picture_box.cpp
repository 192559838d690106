/*
 * Shows a drawing surface kept in memory and turns mouse messages into callbacks in twips. Drawing
 * goes to surface_ whether or not a window exists, and WM_PAINT copies it to the screen. For a new
 * window, Describe leaves the object in pendingSelf_, WM_NCCREATE stores it as a window property,
 * and Handle finds it there for later messages. Mouse input goes through the parent: Handle keeps
 * the position, sends WM_COMMAND with a code from 1 to 4, and Command raises the callback from the
 * kept position.
 */
#include "ui/picture_box.h"

#include "ui/guard.h"
#include "ui/screen.h"

#include <windowsx.h>

namespace kesomaru::ui {

namespace {
const wchar_t kClass[] = L"KesomaruPictureBox";
const wchar_t kSelf[] = L"KesomaruPictureBoxObject";
}  // namespace

PictureBox::PictureBox(Form& owner, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height), surface_(ToPixels(width), ToPixels(height)) {
    surface_.Clear(surface_.backColor());
    SetTabStop(false);
}

Windowed::Kind PictureBox::Describe() const {
    // A static local, so the class is registered at the first call and not again for later boxes.
    // Without CS_DBLCLKS, a quick second press arrives as another plain button-down.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &PictureBox::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    // The object is found through a window property set right after creation.
    pendingSelf_ = const_cast<PictureBox*>(this);
    return {kClass, 0, border_ ? static_cast<DWORD>(WS_EX_CLIENTEDGE) : 0u};
}

void PictureBox::SetPicture(const Picture& p) {
    // Drawn over what is already there: an icon's clear parts keep the old contents, and a null
    // picture changes nothing.
    if (p) p->Draw(surface_.dc(), 0, 0);
    Refresh();
}

void PictureBox::SetBackColor(COLORREF c) {
    surface_.SetBackColor(c);
    surface_.Clear();
    Refresh();
}

void PictureBox::Command(int code) {
    const double x = ToTwips(clickX_), y = ToTwips(clickY_);
    switch (code) {
    case 1:
    case 2: Raise(onClick, code, x, y); break;
    case 3: Raise(onMouseMove, leftDown_, x, y); break;
    case 4: Raise(onMouseUp, x, y); break;
    default: break;
    }
}

void PictureBox::Refresh() const {
    if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT CALLBACK PictureBox::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return Guarded<LRESULT>(0, [&] { return Handle(hwnd, msg, wp, lp); });
}

LRESULT PictureBox::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<PictureBox*>(GetPropW(hwnd, kSelf));
    switch (msg) {
    case WM_NCCREATE:
        if (pendingSelf_) SetPropW(hwnd, kSelf, pendingSelf_);
        pendingSelf_ = nullptr;
        break;
    case WM_NCDESTROY:
        RemovePropW(hwnd, kSelf);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PaintScope ps(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        if (self && self->surface_.dc()) {
            SetDCBrushColor(ps.get(), self->surface_.backColor());
            FillRect(ps.get(), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            BitBlt(ps.get(), 0, 0, self->surface_.width(), self->surface_.height(), self->surface_.dc(), 0, 0, SRCCOPY);
        }
        return 0;
    }
    case WM_SETCURSOR:
        if (self && self->pointer_ && LOWORD(lp) == HTCLIENT) {
            SetCursor(self->pointer_);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // On to the form's procedure, which guards the handler.
        if (self) {
            int code = msg == WM_LBUTTONDOWN ? 1 : msg == WM_RBUTTONDOWN ? 2 : msg == WM_MOUSEMOVE ? 3 : 4;
            const bool follows = self->onMouseMove || self->onMouseUp;
            if (code >= 3 && !follows) return 0;
            if (code == 1) {
                self->leftDown_ = true;
                // With the capture held, moves and the release still arrive when the pointer is
                // dragged off the box.
                if (follows) SetCapture(hwnd);
            } else if (code == 4) {
                // A release whose press began elsewhere, or whose capture was lost, is not
                // reported.
                if (!self->leftDown_) return 0;
                self->leftDown_ = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            // Read as signed values: a captured drag left of or above the box gives negative
            // positions. They are kept in members because WM_COMMAND's parameters are taken by the
            // id, the code and the window.
            self->clickX_ = GET_X_LPARAM(lp);
            self->clickY_ = GET_Y_LPARAM(lp);
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(self->id(), code), reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (self) self->leftDown_ = false;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace kesomaru::ui
