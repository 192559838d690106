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

// The controls of the box, in twips in its client area; the version text comes at the showing.
const ui::ControlRow kAboutTable[] = {
    // name             kind      frame    index left  top  width height caption                    font         tab
    {L"TOVURI_AP_PIC",  K::Image, nullptr, -1,   240,  600, 480,  480,   nullptr,                   nullptr,     -1},
    {L"Title",          K::Label, nullptr, 0,    1095, 375, 3555, 255,   L"Kesomaru for Windows95", &kTitleFont, -1},
    {L"Title",          K::Label, nullptr, 1,    1095, 375, 3555, 255,   L"Kesomaru for Windows95", &kTitleFont, -1},
    {L"ver",            K::Label, nullptr, 0,    2175, 735, 2235, 255,   nullptr,                   &kTitleFont, -1},
    {L"ver",            K::Label, nullptr, 1,    2175, 735, 2235, 255,   nullptr,                   &kTitleFont, -1},
};

}  // namespace

TovuriA::TovuriA(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, RGB(192, 192, 192), true, nullptr, true,
                             /*hiddenOwner*/ true}),
      line1Dark_(*this),
      line1Light_(*this),
      picture_(*this),
      title1_(*this),
      title0_(*this),
      ver1_(*this),
      ver0_(*this),
      icon_(icon) {
    Move(0, 0, 4920, 3750);
    SetCaption(L"バージョン情報");

    ui::LayOut(kAboutTable, {{L"TOVURI_AP_PIC", picture_},
                             {L"Title", title0_, 0},
                             {L"Title", title1_, 1},
                             {L"ver", ver0_, 0},
                             {L"ver", ver1_, 1}});
    // What a row does not hold: the grey twins (moved beside their labels at the showing)
    // and the two lines of the etched rule.
    for (ui::Label* l : {&title0_, &title1_, &ver0_, &ver1_}) l->SetTransparent(true);
    title1_.SetForeColor(kTwinGrey);
    ver1_.SetForeColor(kTwinGrey);

    line1Dark_.Set(360, 2280, 4440, 2280);
    line1Dark_.SetColor(RGB(128, 128, 128));
    line1Light_.Set(360, 2295, 4440, 2295);
    line1Light_.SetColor(kTwinGrey);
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
        if (ui::Picture p = ui::PictureFromIcon(icon_)) picture_.SetPicture(std::move(p));
    }

    title1_.Move(title0_.left() + kTwinOffset, title0_.top() + kTwinOffset);
    ver1_.Move(ver0_.left() + kTwinOffset, ver0_.top() + kTwinOffset);
    ver0_.SetCaption(kVersionText);
    ver1_.SetCaption(kVersionText);

    ok_ = CreateChild(L"BUTTON", L"&OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 2880, 3000, 1545, 375, IDOK);
    okFont_ = ui::CreateFontFor(ui::FontSpec{L"MS Sans Serif", 8.25, false});
    if (ok_) SendMessageW(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(okFont_.get()), FALSE);
    SetDefaultButton(ok_);
    SetCancelButton(ok_);
}

void TovuriA::OnUnload() {
    dialogOpen_.reset();
}

void TovuriA::OnCommand(int id, int code, HWND) {
    if (id == IDOK && code == BN_CLICKED) Unload();
}

// F2 to F4 work here as in every window of the program.
bool TovuriA::OnKeyDown(int vk, int shift) { return FunctionKeys(vk, shift); }

LRESULT TovuriA::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETFOCUS && ok_) {
        SetFocus(ok_);
        return 0;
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
