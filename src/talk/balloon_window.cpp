#include "talk/balloon_window.h"

#include "core/state.h"
#include "talk/balloon.h"

#include <memory>

namespace kesomaru {

namespace {
constexpr int kBdId = 101;
constexpr int kFdId = 102;
std::unique_ptr<TovuriF> g_balloon;
}  // namespace

TovuriF::TovuriF()
    : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(192, 192, 192), true}),
      Image5(*this),
      TOVURIF_MSG(*this),
      LBL_TOMEI(*this) {
    SetCaption(L"ふきだし");
    TOVURIF_MSG.SetFont(ui::FontSpec{L"ＭＳ ゴシック", 9.75, false, SHIFTJIS_CHARSET});
    TOVURIF_MSG.SetForeColor(RGB(0, 0, 0));
    TOVURIF_MSG.SetTransparent(true);
    TOVURIF_MSG.SetWordWrap(false);
    TOVURIF_MSG.SetAutoSize(true);
    TOVURIF_MSG.SetCaption(L"どうするの？XXX");
    LBL_TOMEI.SetTransparent(true);
    Picture1.SetBackColor(RGB(255, 255, 255));
    Picture1.SetFillColor(RGB(255, 255, 255));
}

void TovuriF::OnLoad() {
    // Below the visible 570 twips: Bd only carries Enter and Escape; the text boxes just sit there.
    Bd = CreateChild(L"BUTTON", L"D", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 700, 400, 300, kBdId);
    SetDefaultButton(Bd);
    SetCancelButton(Bd);
    for (int i = 0; i < 2; ++i)
        fd_[i] = CreateChild(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 500 + 600 * i, 700, 500, 300,
                             kFdId + i, WS_EX_CLIENTEDGE);
    Hide();
    const double width = FukidashiWidht;
    Move(-width, -kHeight, width, kHeight);
    SizeBalloon(L"");
    TalkMode = 0;
}

void TovuriF::OnCommand(int id, int code, HWND) {
    if (id == kBdId && code == BN_CLICKED && TalkMode == 1) {
        ShowBalloon();
        TalkMode = 0;
    }
}

TovuriF& BalloonWindow() {
    if (!g_balloon) g_balloon = std::make_unique<TovuriF>();
    return *g_balloon;
}

}  // namespace kesomaru
