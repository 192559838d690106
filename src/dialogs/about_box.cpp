#include "dialogs/about_box.h"

#include "core/state.h"
#include "ui/control_table.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

#include <algorithm>
#include <memory>

namespace kesomaru {

namespace {

constexpr COLORREF kTwinGrey = RGB(224, 224, 224);
constexpr double kTwinOffset = 10;  // twips the grey twin lies below and right of its label
// The client area the box was laid out in: 4920 x 3750 less a 19-pixel caption and
// 3-pixel edges. Where the system's frame is thicker the box grows, so that the OK
// button, which ends at the bottom, still shows.
constexpr double kInsideWidth = 4830, kInsideHeight = 3375;
// Frame1 has no caption; its etched edge sits where half a caption line would put it.
constexpr double kFrameLeft = 120, kFrameTop = 0, kFrameWidth = 4695, kFrameHeight = 3615, kFrameEdgeDrop = 90;

std::unique_ptr<TovuriA> g_about;

using K = ui::ControlKind;
const ui::FontSpec kTitleFont{L"MS Sans Serif", 9.75, true};
const ui::FontSpec kOkFont{L"MS Sans Serif", 8.25, false};
constexpr double kTitleLeft = 1095, kTitleTop = 375, kVerLeft = 2175, kVerTop = 735;

// The controls of the box, in twips in its client area, made and drawn in this order: each
// grey twin (index 1) lies behind its black label (index 0), just below and right of it.
// The version text comes at the showing.
const ui::ControlRow kAboutTable[] = {
    // name             kind              frame    index left                      top                      width height caption                    font         tab
    {L"TOVURI_AP_PIC",  K::Image,         nullptr, -1,   240,                      600,                     480,  480,   nullptr,                   nullptr,     -1},
    {L"Title",          K::Label,         nullptr, 1,    kTitleLeft + kTwinOffset, kTitleTop + kTwinOffset, 3555, 255,   L"Kesomaru for Windows95", &kTitleFont, -1},
    {L"Title",          K::Label,         nullptr, 0,    kTitleLeft,               kTitleTop,               3555, 255,   L"Kesomaru for Windows95", &kTitleFont, -1},
    {L"ver",            K::Label,         nullptr, 1,    kVerLeft + kTwinOffset,   kVerTop + kTwinOffset,   2235, 255,   nullptr,                   &kTitleFont, -1},
    {L"ver",            K::Label,         nullptr, 0,    kVerLeft,                 kVerTop,                 2235, 255,   nullptr,                   &kTitleFont, -1},
    {L"TOVURIA_OK",     K::CommandButton, nullptr, -1,   2880,                     3000,                    1545, 375,   L"&OK",                    &kOkFont,    0},
};

}  // namespace

TovuriA::TovuriA(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, RGB(192, 192, 192), true, nullptr, true,
                             /*hiddenOwner*/ true}),
      line1Dark_(*this),
      line1Light_(*this),
      icon_(icon) {
    Move(0, 0, 4920, 3750);
    SetCaption(L"バージョン情報");
    Build(kAboutTable);

    // What a row does not hold: how the labels draw, the two lines of the etched rule, and
    // OK, which Enter and Escape both press. Then its handler.
    for (int i : {0, 1}) {
        Get<ui::Label>(L"Title", i).SetTransparent(true);
        Get<ui::Label>(L"ver", i).SetTransparent(true);
    }
    Get<ui::Label>(L"Title", 1).SetForeColor(kTwinGrey);
    Get<ui::Label>(L"ver", 1).SetForeColor(kTwinGrey);

    line1Dark_.Set(360, 2280, 4440, 2280);
    line1Dark_.SetColor(RGB(128, 128, 128));
    line1Light_.Set(360, 2295, 4440, 2295);
    line1Light_.SetColor(kTwinGrey);

    auto& ok = Get<ui::CommandButton>(L"TOVURIA_OK");
    ok.SetDefault(true);
    ok.SetCancel(true);
    ok.onClick = [this] { Unload(); };
}

TovuriA::~TovuriA() {
    Unload();
}

void TovuriA::OnLoad() {
    dialogOpen_.emplace();

    const double growW = std::max(0.0, kInsideWidth - ScaleWidth());
    const double growH = std::max(0.0, kInsideHeight - ScaleHeight());
    if (growW > 0 || growH > 0) Move(Left(), Top(), Width() + growW, Height() + growH);

    if (icon_) {
        SetIcon(icon_);
        if (ui::Picture p = ui::PictureFromIcon(icon_)) Get<ui::Image>(L"TOVURI_AP_PIC").SetPicture(std::move(p));
    }

    for (int i : {0, 1}) Get<ui::Label>(L"ver", i).SetCaption(kVersionText);
}

void TovuriA::OnUnload() {
    dialogOpen_.reset();
}

// F2 to F4 work here as in every window of the program.
bool TovuriA::OnKeyDown(int vk, int shift) { return FunctionKeys(vk, shift); }

LRESULT TovuriA::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETFOCUS) {
        if (const HWND ok = Get<ui::CommandButton>(L"TOVURIA_OK").hwnd()) {
            SetFocus(ok);
            return 0;
        }
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}

void TovuriA::Paint(HDC dc) {
    RECT frame{ui::ToPixels(kFrameLeft), ui::ToPixels(kFrameTop + kFrameEdgeDrop),
               ui::ToPixels(kFrameLeft + kFrameWidth), ui::ToPixels(kFrameTop + kFrameHeight)};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    PaintControls(dc);
}

void ShowAboutBox(HICON icon) {
    if (g_about && g_about->loaded()) {
        // Already up (asked for again from the tray): bring it back rather than nest a second loop.
        ShowWindow(g_about->hwnd(), SW_RESTORE);
        SetForegroundWindow(g_about->hwnd());
        return;
    }
    g_about = std::make_unique<TovuriA>(icon);
    if (!g_about->Load()) {
        g_about.reset();
        return;
    }
    // A freshly loaded box is in the normal state; the form keeps it there.
    ui::CenterForm(*g_about);
    g_about->ShowModal();
    // Closed, or the program is quitting under it: either way it goes.
    g_about.reset();
}

TovuriA* AboutBoxForm() { return g_about && g_about->loaded() ? g_about.get() : nullptr; }

}  // namespace kesomaru
