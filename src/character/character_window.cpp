#include "character/character_window.h"

#include "character/keys.h"
#include "character/members.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "character/tray_icon.h"
#include "character/walk.h"
#include "core/state.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kesomaru {

namespace {
constexpr int kDummyButtonId = 100;
constexpr UINT kWmDpiChanged = 0x02E0;  // WM_DPICHANGED
std::unique_ptr<TovuriC> g_character;
}  // namespace

TovuriC::TovuriC()
    : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_LAYERED, kSeeThroughKey, true}),
      Timer1(*this, 100, false, [] { WalkTick(); }),
      Timer2(*this, 1000, true, nullptr),
      crimg0_(*this),
      crimg1_(*this) {
    SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));  // the badge
    crimg0_.Move(0, 0, 480, 480);
    crimg1_.Move(0, 0, 480, 480);
}

void TovuriC::ShowFrameShape() {
    pointerAsked_ = GetTickCount64();
    FollowPointer(PointerNearCell());
}

void TovuriC::FlipFrameShape() {
    // Where the pointer is costs a round trip to the display: with the pointer away it is
    // asked only now and then (the cells around the member it counts as near reach as far
    // as the member walks meanwhile). With a shape, it is asked at every flip.
    if (!shaped_ && GetTickCount64() - pointerAsked_ < kPointerAskEveryMs) return;
    ShowFrameShape();
}

bool TovuriC::PointerNearCell() const {
    POINT at{};
    RECT cell{};
    // No pointer to be had (a locked session): no press to route either.
    if (!hwnd() || !GetCursorPos(&at) || !GetWindowRect(hwnd(), &cell)) return false;
    // A cell around it too, and on either side as far as it walks before the pointer is
    // asked again: the shape is there before the member walks under a resting pointer.
    const int w = cell.right - cell.left;
    const UINT interval = std::max(1u, Timer1.interval());
    const long ticks = static_cast<long>(kPointerAskEveryMs / interval) + 1;
    const long walked = std::labs(static_cast<long>(ui::ToPixels(WalkStep))) * ticks;
    InflateRect(&cell, static_cast<int>(std::min<long>(w + walked, 100000)), cell.bottom - cell.top);
    return PtInRect(&cell, at) != FALSE;
}

void TovuriC::FollowPointer(bool pointerNear) {
    if (!hwnd()) return;
    if (!pointerNear) {
        if (shaped_ && SetWindowRgn(hwnd(), nullptr, FALSE)) {
            // What the shape cut off was never painted: the whole cell is, before it shows.
            InvalidateRect(hwnd(), nullptr, FALSE);
            shaped_ = false;
            shapeOf_.reset();
        }
        return;
    }
    ui::Picture inView;
    for (ui::Image* frame : {&crimg0_, &crimg1_})
        if (frame->left() == 0 && frame->top() == 0 && frame->picture()) inView = frame->picture();
    if (shaped_ && inView == shapeOf_) return;
    // The frame's own region (kept with its picture, made once per image and scale): the
    // system gets a copy.
    HRGN shape = inView ? inView->ShapeRegion() : nullptr;
    // Frames drawn over the same pixels keep the shape the window has.
    HRGN before = shaped_ && shapeOf_ ? shapeOf_->ShapeRegion() : nullptr;
    if (shape && before && EqualRgn(shape, before)) {
        shapeOf_ = inView;
        return;
    }
    if (inView && !shape) {
        // A frame whose shape can't be made takes presses on its whole cell.
        if (!SetWindowRgn(hwnd(), nullptr, FALSE)) return;
        InvalidateRect(hwnd(), nullptr, FALSE);
        shapeOf_ = inView;
        shaped_ = false;
        return;
    }
    // It is the pixels the window holds that show, by the key colour, and the system lets it
    // draw only inside the shape it has: what lies outside the new shape becomes the key
    // colour first, or the frame before would stay there in sight. A cell of another size
    // (a new scale) has pixels the old shape never let it draw: that shape goes first.
    RECT cell{};
    GetClientRect(hwnd(), &cell);
    if (shaped_ && (cell.right != shapedSize_.cx || cell.bottom != shapedSize_.cy)) {
        if (!SetWindowRgn(hwnd(), nullptr, FALSE)) return;
        shaped_ = false;
        shapeOf_.reset();
    }
    ClearOutside(shape);
    if (!ui::SetWindowShape(hwnd(), shape)) return;
    shapeOf_ = inView;
    shaped_ = true;
    shapedSize_ = SIZE{cell.right, cell.bottom};
}

void TovuriC::ClearOutside(HRGN shape) {
    RECT cell{};
    GetClientRect(hwnd(), &cell);
    ui::Region rest(CreateRectRgnIndirect(&cell));
    if (!rest || (shape && CombineRgn(rest.get(), rest.get(), shape, RGN_DIFF) == ERROR)) return;
    HDC dc = GetDC(hwnd());
    if (!dc) return;
    if (HBRUSH key = CreateSolidBrush(kSeeThroughKey)) {
        FillRgn(dc, rest.get(), key);
        DeleteObject(key);
    }
    ReleaseDC(hwnd(), dc);
}

void TovuriC::OnLoad() {
    shaped_ = false;
    shapeOf_.reset();
    // Set once: the frames are drawn over the key colour and everything of it is see-through.
    SetLayeredWindowAttributes(hwnd(), kSeeThroughKey, 0, LWA_COLORKEY);
    b_dummy = CreateChild(L"BUTTON", L"", BS_PUSHBUTTON, 0, 1000, 100, 100, kDummyButtonId);
    SetDefaultButton(b_dummy);
    SetCancelButton(b_dummy);
}

void TovuriC::OnQueryUnload() {}

void TovuriC::OnUnload() { PostQuitMessage(exitCode); }

void TovuriC::OnResize() {}

void TovuriC::OnCommand(int id, int code, HWND) {
    // Enter and Escape on the character: the member greets, or the balloon that is up closes.
    if (id == kDummyButtonId && code == BN_CLICKED) speech().Toggle();
}

bool TovuriC::OnKeyDown(int vk, int shift) {
    FunctionKeys(vk, shift);
    if (vk == VK_RETURN || MovementDirection(vk) >= 0) {
        // Taken here, so the default button does not toggle the balloon a second time.
        CharacterKeyDown(vk);
        return true;
    }
    return false;  // Escape goes on to the cancel button, which greets or closes
}

void TovuriC::OnMouseDown(int button, int, double, double) { MemberClick(button); }

void TovuriC::OnDoubleClick(double, double) { NextMember(); }

void TovuriC::OnMouseMove(int, int, double x, double) {
    // Tray events come as mouse moves whose x is the tray's mouse message, in twips.
    const int tpp = ui::TwipsPerPixel();
    const long message = std::lround(x) / tpp;
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) TrayEvent(static_cast<int>(message));
}

LRESULT TovuriC::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Explorer started again (after a crash, say): its new tray has forgotten our icon.
    static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    // Windows is ending the session: the farewell, every window closed, the tray icon gone.
    if (msg == WM_ENDSESSION) {
        if (wp) Unload();
        return 0;
    }
    if (msg == WM_DISPLAYCHANGE) {
        DisplayChanged();
        return 0;
    }
    // Moved onto a monitor of another scale: the walk sizes the member by its own rule
    // (whole multiples of the pixel art), never by the system's suggested rectangle.
    if (msg == kWmDpiChanged) return 0;
    if (msg == WM_NCHITTEST) {
        // The pointer came over the cell between two ticks: the shape at once, so the press
        // that follows goes to the window under the pointer. A see-through pixel is no part
        // of the member (the system looks further in windows of this program).
        if (!shaped_) FollowPointer(true);
        const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        RECT cell{};
        GetWindowRect(hwnd(), &cell);
        const HRGN shape = shapeOf_ ? shapeOf_->ShapeRegion() : nullptr;
        if (shaped_ && (!shape || !PtInRegion(shape, at.x - cell.left, at.y - cell.top))) return HTTRANSPARENT;
    }
    if (taskbarCreated && msg == taskbarCreated) {
        if (TrayIconShown()) TrayIcon(1);
        return 0;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}

double OffCellLeft() { return -std::max(700.0, static_cast<double>(IconSize)); }
double OffCellBelow() { return std::max(1000.0, static_cast<double>(IconSize)); }

TovuriC& CharacterWindow() {
    if (!g_character) g_character = std::make_unique<TovuriC>();
    return *g_character;
}

void InstallCharacterWindow(std::unique_ptr<TovuriC> window) { g_character = std::move(window); }

void DestroyCharacterWindow() { g_character.reset(); }

}  // namespace kesomaru
