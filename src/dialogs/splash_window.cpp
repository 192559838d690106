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

constexpr double kImageLefts[6] = {840, 1395, 1930, 2440, 3000, 3555};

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
      Frame1(*this),
      labels2{ui::Label(*this), ui::Label(*this)},
      Label1(*this),
      Label3(*this),
      Label4(*this),
      cimages{ui::Image(*this), ui::Image(*this), ui::Image(*this), ui::Image(*this), ui::Image(*this),
              ui::Image(*this)},
      Label6(*this),
      Timer1(*this, 100, true, [this] { Tick(); }) {
    Move(0, 0, 4980, 3270);

    Frame1.Move(120, 60);
    Frame1.SetBackColor(kTeal);

    const ui::FontSpec title{L"Times New Roman", 24, true};
    Label2(0).Move(900, 420, 3435, 555);
    Label2(0).SetFont(title);
    Label2(0).SetForeColor(kWhite);
    Label2(0).SetTransparent(true);
    Label2(0).SetCaption(L"Kesomaru");

    Label1.Move(915, 435, 3195, 510);
    Label1.SetFont(title);
    Label1.SetForeColor(kBlue);
    Label1.SetTransparent(true);
    Label1.SetCaption(L"Kesomaru");

    Label2(1).Move(2880, 880, 1575, 255);
    Label2(1).SetFont(ui::FontSpec{L"MS Sans Serif", 8.25, false});
    Label2(1).SetTransparent(true);
    Label2(1).SetCaption(L"for Windows 95");

    Label3.Move(735, 1185, 3405, 615);
    Label3.SetBackColor(RGB(0, 0, 0));
    Label4.Move(720, 1140, 3375, 615);
    Label4.SetBackColor(kWhite);

    for (int i = 0; i < 6; ++i) CImage(i).Move(kImageLefts[i], 1260, 480, 480);

    Label6.Move(-480, -120, 5955, 4350);
    Label6.SetTransparent(true);
}

void TovuriX::OnLoad() {
    // A width of 2.5 pixels, rounded the way the rest of the program rounds.
    const int w = static_cast<int>(RoundHalfEven(2.5));

    for (ui::Image& image : cimages)
        image.SetTop(Label4.top() + Label4.height() / 2 - image.height() / 2);

    // A picture that can't be had is left out; the image keeps its place.
    for (int i = 1; i <= 5; ++i)
        if (ui::Picture p = LoadPicture(2 * i)) CImage(i).SetPicture(std::move(p));
    for (int i = 0; i < kBadgeFrames; ++i) BATImgs[i] = LoadPicture(kBadgeFirstIcon + i);
    if (BATImg(0)) CImage(0).SetPicture(BATImg(0));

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

    Frame1.Move(Frame1.left(), Frame1.top(), W - 220, H - 190);
    tickCount_ = 0;
    SetCaption(std::wstring(L"Kesomaru ") + kVersionText);
}

void TovuriX::Tick() {
    frameIndex_ = frameIndex_ >= kBadgeFrames - 1 ? 0 : frameIndex_ + 1;
    if (BATImg(frameIndex_)) CImage(0).SetPicture(BATImg(frameIndex_));
    if (tickCount_ >= kLastTick) {
        Unload();
        return;
    }
    ++tickCount_;
}

void TovuriX::OnMouseDown(int button, int, double x, double y) {
    if (button == 2 && Label6.Contains(x, y)) Unload();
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
