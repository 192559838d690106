#include "talk/balloon.h"

#include "character/character_window.h"
#include "character/monitors.h"
#include "character/patrol_state.h"
#include "character/walk.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/host.h"
#include "talk/balloon_shape.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/screen.h"

#include <algorithm>
#include <cstdint>

namespace kesomaru {

namespace {

constexpr double kMinWidth = 1440;
constexpr double kMaxWidth = 3000;
constexpr double kMargin = 200;  // twips of balloon beside the text, both sides together

std::int32_t RoundedSeconds(double seconds) { return static_cast<std::int32_t>(RoundHalfEven(seconds)); }

// Never drawn by the outline: cleared to it, the surface shows the shape as what is not it.
constexpr COLORREF kOutside = RGB(255, 0, 255);

// Draws the outline and makes it both the window's picture and its shape: the desktop
// shows through around the outline, and nothing under the window is read.
void PaintBalloonPicture(TovuriF& f) {
    f.Picture1.Clear(kOutside);
    DrawBalloonShape(f.Picture1, 1);
    const ui::Region shape = f.Picture1.ShapeExcept(kOutside);
    ui::UpdateScope update(f);
    f.Image5.SetPicture(f.Picture1.Image());
    if (shape) ui::SetWindowShape(f.hwnd(), shape.get());
}

}  // namespace

bool IsWaveFileName(const std::wstring& path) {
    std::wstring tail = AnsiRight(path, 3);
    for (wchar_t& ch : tail)
        if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    return tail == L"WAV";
}

void PlayMemberSound() {
    if (!host::programs().PlayWave(Members[CharaNo].Soundfile)) host::programs().Beep();
}

void SizeBalloon(const std::wstring& text) {
    TovuriF& f = BalloonWindow();
    ui::Label& msg = f.TOVURIF_MSG;
    // On a monitor of another scale than the primary one the balloon and its text take
    // that scale (the same outline, the same lines, larger or smaller).
    const double s = BalloonScale();
    static double fontScale = 1;
    if (s != fontScale) {
        msg.SetFont(ui::FontSpec{L"ＭＳ ゴシック", 9.75 * s, false, SHIFTJIS_CHARSET});
        fontScale = s;
    }
    const double height = TovuriF::kHeight * s;
    const double margin = kMargin * s, minWidth = kMinWidth * s, maxWidth = kMaxWidth * s;
    f.Picture1.SetScaleMode(ui::ScaleMode::Twips);
    if (s != 1 || f.Height() != height) f.Move(f.Left(), f.Top(), f.Width(), height);
    double width;
    if (FukidashiType >= 1 && FukidashiType <= 3) {
        width = FukidashiWidht * s;
        f.SetWidth(width);
        // The caption set later sizes the label to its text; its left edge stays at 100.
        msg.SetWidth(width - margin);
        msg.SetTop(height / 2 - msg.height() / 4);
        msg.SetLeft(width / 2 - msg.width() / 2);
    } else {
        msg.SetCaption(L"");
        msg.SetCaption(TrimSpaces(text));
        const double w = msg.width();
        width = std::clamp(w + margin, minWidth, maxWidth);
        // Too wide for the largest balloon: starts at the margin and is cut off at the right.
        if (w >= maxWidth) msg.SetWidth(maxWidth - margin);
        f.SetWidth(width);
        f.Image5.Move(0, 0, width, height);
        msg.SetLeft(width / 2 - msg.width() / 2);
        msg.SetTop(height / 2 - msg.height() / 4);
    }
    f.Picture1.Resize(ui::ToPixels(width), ui::ToPixels(height));
    f.LBL_TOMEI.Move(0, 0, width, height);
}

namespace {

// text null: the member's greeting. Without takeFocus the balloon shows without being
// activated, and the keyboard stays with the program in front.
void ShowOrClose(const std::wstring* text, bool takeFocus = true) {
    const std::wstring said = text ? *text : Members[CharaNo].Message;
    TovuriF& f = BalloonWindow();
    if (TalkMode == 1) {
        TalkMode = 0;
        f.SetLeft(-f.Width());
        f.Hide();
        return;
    }
    if (!f.loaded()) LoadBalloon();
    TalkMode = 1;
    if (IsWaveFileName(Members[CharaNo].Soundfile)) PlayMemberSound();
    f.Hide();
    SizeBalloon(said);

    // Under the character, centred on it, kept inside the screen sideways only (with
    // every monitor patrolled: inside the work area of the member's monitor).
    TovuriC& c = CharacterWindow();
    const double width = f.Width();
    const Area area = PlacementArea();
    double left = c.Left() + c.Width() / 2 - width / 2;
    if (left < area.left) left = area.left;
    if (left + width > area.right) left = area.right - width;
    double top = c.Top() + c.ScaleHeight();
    if (AllMonitors != 0 && top + f.Height() > area.bottom) top = std::max(area.top, area.bottom - f.Height());
    f.Move(left, top);

    PaintBalloonPicture(f);
    f.TOVURIF_MSG.SetCaption(said);
    // Showing keeps a topmost place given by start-up or the preparation dialog.
    if (takeFocus) {
        f.Show();
    } else {
        ShowWindow(f.hwnd(), SW_SHOWNOACTIVATE);
        UpdateWindow(f.hwnd());
    }
    ActiveAtShow = GetActiveWindow();
    TickStamp = RoundedSeconds(host::clock().SecondsSinceMidnight());
}

}  // namespace

void ShowBalloon() { ShowOrClose(nullptr); }

void ShowBalloon(const std::wstring& text) { ShowOrClose(&text); }

void CloseBalloonIfUp() {
    if (TalkMode == 1) ShowBalloon();
}

void SetBalloonText(const std::wstring& text) { BalloonWindow().TOVURIF_MSG.SetCaption(text); }

void TalkingTick() {
    if (AutoRerunTime != 0) {
        const double now = host::clock().SecondsSinceMidnight();
        if (SecondsSinceTickStamp(now) > AutoRerunTime) {
            TickStamp = RoundedSeconds(now);
            ShowBalloon();
            return;
        }
    }
    FrameFlip(FramePhase[0]);
}

bool BalloonUp() { return TalkMode == 1; }

void LoadBalloon() { BalloonWindow().Load(); }

void UnloadBalloon() { BalloonWindow().Unload(); }

Speech& BalloonSpeech() {
    struct Balloon final : Speech {
        void Toggle() override { ShowBalloon(); }
        void CloseIfUp() override { CloseBalloonIfUp(); }
        void Say(const std::wstring& text) override {
            TalkMode = 0;
            ShowOrClose(&text, false);
        }
        void SetText(const std::wstring& text) override { SetBalloonText(text); }
        void TalkingTick() override { kesomaru::TalkingTick(); }
    };
    static Balloon balloon;
    return balloon;
}

}  // namespace kesomaru
