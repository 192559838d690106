#include "launcher/launcher_bar.h"

#include "character/character_window.h"
#include "character/monitors.h"
#include "core/state.h"
#include "host/host.h"
#include "launcher/launcher_slots.h"
#include "launcher/launcher_state.h"
#include "talk/balloon.h"
#include "ui/function_keys.h"
#include "ui/guard.h"
#include "ui/screen.h"

#include <algorithm>
#include <cmath>

namespace kesomaru {

namespace {

constexpr int kBlankSlotIcon = 22;
constexpr UINT kCloseBar = WM_APP + 61;  // the right button asked: closed once its press is done
const COLORREF kSurfaceColor = RGB(0xC0, 0xC0, 0xC0);
constexpr double kFrameWidth = 100, kFrameHeight = 320;

std::unique_ptr<TovuriL> g_bar;

}  // namespace

// --- the strip ------------------------------------------------------------------------

ui::Windowed::Kind LauncherStrip::Describe() const {
    return {TOOLBARCLASSNAMEW,
            TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER};
}

void LauncherStrip::Created() {
    ui::ButtonBar::Created();
    SetWindowSubclass(hwnd(), &LauncherStrip::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
    if (side_ > 0) SetButtonSide(side_);
}

void LauncherStrip::Destroying() { RemoveWindowSubclass(hwnd(), &LauncherStrip::Subclass, 1); }

void LauncherStrip::SetButtonSide(int pixels) {
    side_ = pixels;
    Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(pixels, pixels));
    Relayout();
}

void LauncherStrip::Relayout() const {
    Send(TB_AUTOSIZE);
    if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

int LauncherStrip::RowsBottom() const {
    if (!hwnd() || buttonCount() == 0) return 0;
    RECT r{};
    Send(TB_GETITEMRECT, static_cast<WPARAM>(buttonCount() - 1), reinterpret_cast<LPARAM>(&r));
    return r.bottom;
}

LRESULT CALLBACK LauncherStrip::Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    return ui::Guarded<LRESULT>(0, [&] {
        auto* self = reinterpret_cast<LauncherStrip*>(ref);
        if (msg == WM_RBUTTONDOWN && self) ui::Raise(self->onRightButton);
        return DefSubclassProc(h, msg, wp, lp);
    });
}

// --- the bar ------------------------------------------------------------------------------

namespace {

using K = ui::ControlKind;

// The bar's controls in twips: the strip's starting size, which follows its buttons once
// the bar is built (FitLauncherBar), and the hidden image.
const ui::ControlRow kLauncherBarTable[] = {
    // name       kind          frame    index left top width height caption  font     tab
    {L"LuncherB", K::ButtonBar, nullptr, -1,   0,   0,  2340, 585,   nullptr, nullptr, 0},
    {L"Image1",   K::Image,     nullptr, -1,   0,   0,  480,  480,   nullptr, nullptr, -1},
};

}  // namespace

TovuriL::TovuriL()
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW,
                             GetSysColor(COLOR_BTNFACE), true}),
      LunchAppImageList(32),
      LuncherB(*this, LunchAppImageList, 0, 0, 2340, 585),
      EXEICON(ui::ToPixels(480), ui::ToPixels(495)) {
    SetCaption(L"ﾗﾝﾁｬｰ");
    Build(kLauncherBarTable, {{L"LuncherB", LuncherB}});
    EXEICON.SetBackColor(kSurfaceColor);
    EXEICON.SetFillColor(kSurfaceColor);
    EXEICON.Clear();
    Get<ui::Image>(L"Image1").SetVisible(false);
    LuncherB.onClick = [this](int index) { ButtonClick(index + 1); };
    LuncherB.onRightButton = [this] {
        if (hwnd()) PostMessageW(hwnd(), kCloseBar, 0, 0);
    };
}

TovuriL::~TovuriL() { Unload(); }

void TovuriL::OnLoad() {
    dialogOpen_.emplace();
    BuildLauncherBar();
}

void TovuriL::OnUnload() {
    dialogOpen_.reset();
    LauncherWidth = static_cast<std::int32_t>(std::lround(Width()));
}

void TovuriL::SetLauncherIconSize(int size) {
    SendMessageW(LuncherB.hwnd(), TB_SETIMAGELIST, 0, 0);
    ImageList_Remove(LunchAppImageList.handle(), -1);
    int pitch = 0, pixels = 0;
    if (!LauncherSizeFor(size, pitch, pixels)) return;
    LauncherButtonPitch = pitch;
    ImageList_SetIconSize(LunchAppImageList.handle(), pixels, pixels);
}

void TovuriL::BuildLauncherBar() {
    SetLauncherIconSize(LauncherSize);
    int side = 32, unused = 0;
    ImageList_GetIconSize(LunchAppImageList.handle(), &side, &unused);
    const ui::Picture blank = ui::LoadIconResource(kBlankSlotIcon, 32);
    for (int i = 1; i <= kLauncherCount; ++i) {
        EXEICON.Clear();
        const LauncherEntry& slot = Launchers[i];
        ui::Picture picture;
        if (!slot.App.empty() && !slot.Icon.empty()) picture = SlotIconRule(slot.Icon, slot.App, EXEICON);
        if (picture && !picture->icon()) Get<ui::Image>(L"Image1").SetPicture(picture);  // a drawn picture
        // Every slot takes its own position, whatever became of the others.
        if (LunchAppImageList.Add(picture ? FitPicture(picture, side) : blank) < 0)
            LunchAppImageList.Add(blank);
        while (LunchAppImageList.count() < i) LunchAppImageList.Add(blank);
    }
    SendMessageW(LuncherB.hwnd(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(LunchAppImageList.handle()));
    SendMessageW(LuncherB.hwnd(), TB_SETBITMAPSIZE, 0, MAKELPARAM(side, side));
    if (!built_) {
        for (int i = 1; i <= kLauncherCount; ++i) LuncherB.AddButton(i - 1, Launchers[i].App);
        built_ = true;
    }
    // A button is as wide as the pitch allows in whole pixels: rows of n buttons then
    // fit a strip n pitches wide at any screen scale.
    const int pitch = LauncherButtonPitch > 0 ? LauncherButtonPitch : 585;
    LuncherB.SetButtonSide(static_cast<int>(pitch / ui::TwipsPerPixel()));
}

void TovuriL::FitLauncherBar() {
    const int pitch = LauncherButtonPitch;
    if (pitch <= 0 || !LuncherB.hwnd()) return;
    // Half a pixel of slack: the width came back through whole pixels.
    const double n = std::floor((Width() + ui::TwipsPerPixel() / 2.0) / pitch);
    double w = n * pitch;
    if (w <= 0) w = pitch;
    LuncherB.Move(0, 0, w, LuncherB.height());
    if (w > kLauncherCount * pitch) {
        SetWidth(kLauncherCount * pitch);  // fits again from the start
        return;
    }
    LuncherB.Relayout();
    const double stripHeight = ui::ToTwips(LuncherB.RowsBottom());
    LuncherB.Move(0, 0, w, stripHeight);
    // The frame was measured for thinner borders and captions than most systems draw
    // today: where they are thicker the bar grows by the difference, so no row is cut.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    const double frameWidth = std::max(kFrameWidth, ui::ToTwips(frame.right - frame.left));
    const double frameHeight = std::max(kFrameHeight, ui::ToTwips(frame.bottom - frame.top));
    Move(Left(), Top(), w + frameWidth, stripHeight + frameHeight);
}

void TovuriL::OnResize() { FitLauncherBar(); }

void TovuriL::ButtonClick(int slot) {
    if (slot < 1 || slot > kLauncherCount || Launchers[slot].App.empty()) return;
    Hide();
    RunLauncherSlot(slot, hwnd());
    // Closed once the strip is done with its press: it is still inside its own handler.
    if (hwnd()) PostMessageW(hwnd(), kCloseBar, 0, 0);
}

bool TovuriL::OnKeyDown(int vk, int shift) {
    if (vk == VK_ESCAPE && (shift & 7) == 0) {
        Unload();
        return true;
    }
    if (const int slot = LauncherKeySlot(vk, shift)) {
        // Still shown, and also for an unregistered slot, which says so.
        RunLauncherSlot(slot, hwnd());
        Unload();
        return true;
    }
    return FunctionKeys(vk, shift);
}

LRESULT TovuriL::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kCloseBar) {
        Unload();
        return 0;
    }
    if (msg == WM_GETMINMAXINFO) {
        // As narrow as one button: the system's least tracking size would keep it wider.
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMinTrackSize.x = 1;
        info->ptMinTrackSize.y = 1;
        return 0;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}

void TovuriL::KeepOnScreen() {
    double top = Top(), left = Left();
    const double w = Width(), h = Height();
    const Area area = PlacementArea();  // the work area of the member's monitor with every monitor patrolled
    if (top > area.bottom - h) top = area.bottom - h;
    if (top < area.top) top = area.top;
    if (left < area.left) left = area.left;
    if (left > area.right - w) left = area.right - w;
    Move(left, top);
}

void LauncherBarCommand() {
    CloseBalloonIfUp();
    if (g_bar && g_bar->loaded()) return;  // already up, modal
    g_bar = std::make_unique<TovuriL>();
    if (g_bar->Load()) {
        const TovuriC& c = CharacterWindow();
        g_bar->Move(c.Left(), c.Top() + c.Height());
        g_bar->SetWidth(LauncherWidth);
        g_bar->FitLauncherBar();
        g_bar->KeepOnScreen();
        g_bar->ShowModal();
    }
    g_bar.reset();
}

void LauncherBarAtPointerCommand() {
    if (g_bar && g_bar->loaded()) return;
    const POINT p = host::system().CursorPos();
    g_bar = std::make_unique<TovuriL>();
    if (g_bar->Load()) {
        g_bar->Move(p.x * static_cast<double>(ui::TwipsPerPixel()), p.y * static_cast<double>(ui::TwipsPerPixel()));
        CloseBalloonIfUp();
        g_bar->SetWidth(LauncherWidth);
        g_bar->FitLauncherBar();
        g_bar->KeepOnScreen();
        SetForegroundWindow(g_bar->hwnd());
        g_bar->ShowModal();
    }
    g_bar.reset();
}

TovuriL* LauncherBarForm() { return g_bar && g_bar->loaded() ? g_bar.get() : nullptr; }

}  // namespace kesomaru
