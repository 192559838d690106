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
#include <memory>

namespace kesomaru {

namespace {
constexpr int kDummyButtonId = 100;
constexpr UINT kWmDpiChanged = 0x02E0;  // WM_DPICHANGED
std::unique_ptr<TovuriC> g_character;

// A screen copy's side: as asked, or 200 and more when the surface is larger.
int CaptureSide(int asked, int surface) { return asked > 0 ? asked : std::max(200, surface); }
}  // namespace

TovuriC::TovuriC()
    : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(192, 192, 192), true}),
      Image1(*this),
      Timer1(*this, 100, false, [] { WalkTick(); }),
      Timer2(*this, 1000, true, nullptr),
      crimg0_(*this),
      crimg1_(*this) {
    SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));  // the badge
    crimg0_.Move(0, 0, 480, 480);
    crimg1_.Move(0, 0, 480, 480);
}

void TovuriC::CaptureBackground(int w, int h) { CaptureBackgroundAt(hwnd(), w, h); }

void TovuriC::CaptureBackgroundAt(HWND place, int w, int h) {
    // Read the screen itself at the window's place: what a window's device context
    // shows there on every Windows version, without depending on the window's own pixels.
    RECT r{};
    if (!place || !GetWindowRect(place, &r)) return;
    Picture3.CopyFromScreen(r.left, r.top, CaptureSide(w, Picture3.width()), CaptureSide(h, Picture3.height()));
}

void TovuriC::CaptureBackgroundAtPlace(double left, double top, int w, int h) {
    const int x = ui::ToPixels(left), y = ui::ToPixels(top);
    Picture3.CopyFromScreen(x, y, CaptureSide(w, Picture3.width()), CaptureSide(h, Picture3.height()));
    if (!hwnd() || !IsWindowVisible(hwnd())) return;
    const ui::Picture& back = Image1.picture();
    HDC src = back ? back->BitmapDC() : nullptr;
    if (!src) return;
    RECT own{};
    GetClientRect(hwnd(), &own);
    POINT origin{0, 0};
    ClientToScreen(hwnd(), &origin);
    BitBlt(Picture3.dc(), origin.x - x, origin.y - y, own.right, own.bottom, src, -ui::ToPixels(Image1.left()),
           -ui::ToPixels(Image1.top()), SRCCOPY);
}

void TovuriC::OnLoad() {
    // Picture3 is 1935 x 615 twips.
    Picture3.Resize(ui::ToPixels(1935), ui::ToPixels(615));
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
