#include "dialogs/splash_window.h"

#include "core/numbers.h"
#include "core/state.h"
#include "ui/screen.h"

#include <memory>

namespace kesomaru {

namespace {

constexpr COLORREF kTeal = RGB(0, 192, 192);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kEdgeGrey = RGB(150, 150, 150);
constexpr int kLastTick = 50;        // ticks of 100 ms before the card closes itself
constexpr int kBadgeFrames = 5;
constexpr int kBadgeFirstIcon = 17;  // BATImg(0) is icon 17, BATImg(4) icon 21

constexpr double kCardWidth = 4980, kCardHeight = 3270;
// The teal frame is as large as the card less these (set again at load from the card's size).
constexpr double kFrameMarginW = 220, kFrameMarginH = 190;

using K = ui::ControlKind;
const ui::FontSpec kTitleFont{L"Times New Roman", 24, true};
const ui::FontSpec kSmallFont{L"MS Sans Serif", 8.25, false};

// The card's controls, in twips, made and drawn in this order. The pictures' top is set at
// load, centred on the strip.
const ui::ControlRow kSplashTable[] = {
    // name       kind      frame    index left  top   width                      height                      caption            font         tab
    {L"Frame1",   K::Label, nullptr, -1,   120,  60,   kCardWidth - kFrameMarginW, kCardHeight - kFrameMarginH, nullptr,          nullptr,     -1},
    {L"Label2",   K::Label, nullptr, 0,    900,  420,  3435, 555,  L"Kesomaru",       &kTitleFont, -1},
    {L"Label2",   K::Label, nullptr, 1,    2880, 880,  1575, 255,  L"for Windows 95", &kSmallFont, -1},
    {L"Label1",   K::Label, nullptr, -1,   915,  435,  3195, 510,  L"Kesomaru",       &kTitleFont, -1},
    {L"Label3",   K::Label, nullptr, -1,   735,  1185, 3405, 615,  nullptr,           nullptr,     -1},
    {L"Label4",   K::Label, nullptr, -1,   720,  1140, 3375, 615,  nullptr,           nullptr,     -1},
    {L"CImage",   K::Image, nullptr, 0,    840,  1260, 480,  480,  nullptr,           nullptr,     -1},
    {L"CImage",   K::Image, nullptr, 1,    1395, 1260, 480,  480,  nullptr,           nullptr,     -1},
    {L"CImage",   K::Image, nullptr, 2,    1930, 1260, 480,  480,  nullptr,           nullptr,     -1},
    {L"CImage",   K::Image, nullptr, 3,    2440, 1260, 480,  480,  nullptr,           nullptr,     -1},
    {L"CImage",   K::Image, nullptr, 4,    3000, 1260, 480,  480,  nullptr,           nullptr,     -1},
    {L"CImage",   K::Image, nullptr, 5,    3555, 1260, 480,  480,  nullptr,           nullptr,     -1},
    {L"Label6",   K::Label, nullptr, -1,   -480, -120, 5955, 4350, nullptr,           nullptr,     -1},
};

std::unique_ptr<TovuriX> g_splash;
// A card that unloaded itself from inside one of its own handlers; it is deleted once
// that handler has returned.
std::unique_ptr<TovuriX> g_retired;
std::function<ui::Picture(int)> g_pictureSource;

void DropRetired() {
    if (g_retired && !g_retired->Timer1.running()) g_retired.reset();
}

void CALLBACK DropRetiredLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    DropRetired();
}

ui::Picture LoadPicture(int id) { return g_pictureSource ? g_pictureSource(id) : ui::LoadIconResource(id); }

}  // namespace

TovuriX::TovuriX()
    : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, kTeal, false}),
      flines{ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this)},
      Timer1(*this, 100, true, [this] { Tick(); }) {
    Move(0, 0, kCardWidth, kCardHeight);
    Build(kSplashTable);

    // What a row does not hold: the colours, and the labels that let the card show through.
    Get<ui::Label>(L"Frame1").SetBackColor(kTeal);
    Get<ui::Label>(L"Label2", 0).SetForeColor(kWhite);
    Get<ui::Label>(L"Label1").SetForeColor(kBlue);
    for (ui::Label* l : {&Get<ui::Label>(L"Label2", 0), &Get<ui::Label>(L"Label2", 1), &Get<ui::Label>(L"Label1"),
                         &Get<ui::Label>(L"Label6")})
        l->SetTransparent(true);
    Get<ui::Label>(L"Label3").SetBackColor(RGB(0, 0, 0));
    Get<ui::Label>(L"Label4").SetBackColor(kWhite);
}

void TovuriX::OnLoad() {
    // A width of 2.5 pixels, rounded the way the rest of the program rounds.
    const int w = static_cast<int>(RoundHalfEven(2.5));

    const ui::Label& strip = Get<ui::Label>(L"Label4");
    for (int i = 0; i < 6; ++i) {
        ui::Image& image = Get<ui::Image>(L"CImage", i);
        image.SetTop(strip.top() + strip.height() / 2 - image.height() / 2);
    }

    // A picture that can't be had is left out; the image keeps its place.
    for (int i = 1; i <= 5; ++i)
        if (ui::Picture p = LoadPicture(2 * i)) Get<ui::Image>(L"CImage", i).SetPicture(std::move(p));
    for (int i = 0; i < kBadgeFrames; ++i) BATImgs[i] = LoadPicture(kBadgeFirstIcon + i);
    if (BATImg(0)) Get<ui::Image>(L"CImage", 0).SetPicture(BATImg(0));

    const double W = Width(), H = Height();
    fline(1).Set(20, 20, W, 20);
    fline(1).SetColor(kWhite);
    fline(1).SetBorderWidth(w);
    fline(2).Set(w + 40, H - w - 20, W, H - w - 20);
    fline(2).SetColor(kEdgeGrey);
    fline(2).SetBorderWidth(w + 1);
    fline(3).Set(20, 20, 20, H - w - 25);
    fline(3).SetColor(kWhite);
    fline(3).SetBorderWidth(w);
    fline(4).Set(W - w - 20, 0, W - w - 20, H - w - 20);
    fline(4).SetColor(kEdgeGrey);
    fline(4).SetBorderWidth(w + 1);

    ui::Label& frame = Get<ui::Label>(L"Frame1");
    frame.Move(frame.left(), frame.top(), W - kFrameMarginW, H - kFrameMarginH);
    tickCount_ = 0;
    SetCaption(std::wstring(L"Kesomaru ") + kVersionText);
}

void TovuriX::Tick() {
    frameIndex_ = frameIndex_ >= kBadgeFrames - 1 ? 0 : frameIndex_ + 1;
    if (BATImg(frameIndex_)) Get<ui::Image>(L"CImage", 0).SetPicture(BATImg(frameIndex_));
    if (tickCount_ >= kLastTick) {
        Unload();
        return;
    }
    ++tickCount_;
}

void TovuriX::OnMouseDown(int button, int, double x, double y) {
    if (button == 2 && Get<ui::Label>(L"Label6").Contains(x, y)) Unload();
}

void TovuriX::OnUnload() {
    // This may run inside the card's own tick or mouse handler, so the object is only
    // retired here and deleted when control is back in a message loop.
    if (g_splash.get() != this) return;
    g_retired = std::move(g_splash);
    SetTimer(nullptr, 0, 0, &DropRetiredLater);
}

void ShowSplash() {
    DropRetired();
    if (!g_splash) g_splash = std::make_unique<TovuriX>();
    TovuriX& card = *g_splash;
    if (!card.Load()) {
        g_splash.reset();
        return;
    }
    card.Move(ui::ScreenWidth() / 2 - card.ScaleWidth() / 2, ui::ScreenHeight() / 3 - card.ScaleHeight() / 2);
    card.Show();
}

void CloseSplash() {
    if (g_splash) g_splash->Unload();
    g_splash.reset();
    DropRetired();
}

TovuriX* SplashWindow() {
    DropRetired();
    return g_splash && g_splash->loaded() ? g_splash.get() : nullptr;
}

void SetSplashPictureSource(std::function<ui::Picture(int id)> source) { g_pictureSource = std::move(source); }

}  // namespace kesomaru
