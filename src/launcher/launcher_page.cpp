#include "launcher/launcher_page.h"

#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/host.h"
#include "launcher/launcher_slots.h"
#include "launcher/launcher_state.h"
#include "ui/form.h"
#include "ui/guard.h"
#include "ui/screen.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

namespace kesomaru {

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 11.25};
const COLORREF kSurfaceColor = RGB(0xC0, 0xC0, 0xC0);
const wchar_t kImageClass[] = L"KesomaruLauncherImage";
const wchar_t kNoPlace[] = L"先に登録する場所を指定して下さい！";

constexpr double kImageTop[4] = {720, 1500, 2280, 3060};
constexpr double kCommandTop[4] = {660, 1440, 2220, 3000};
constexpr double kDirTop[4] = {1020, 1800, 2580, 3360};

}  // namespace

// --- the controls of the page ------------------------------------------------------------

void LauncherField::Command(int code) {
    if (code == EN_SETFOCUS) ui::Raise(onFocus);
    ui::TextBox::Command(code);
}

ui::Windowed::Kind LauncherImage::Describe() const {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &LauncherImage::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kImageClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    return {kImageClass, WS_BORDER};
}

void LauncherImage::Created() { SetWindowLongPtrW(hwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)); }

void LauncherImage::SetPicture(ui::Picture p) {
    picture_ = std::move(p);
    if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

void LauncherImage::Command(int code) {
    if (code == 1) ui::Raise(onClick);
    if (code == 2) ui::Raise(onDoubleClick);
}

LRESULT CALLBACK LauncherImage::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return ui::Guarded<LRESULT>(0, [&] { return Handle(hwnd, msg, wp, lp); });
}

LRESULT LauncherImage::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<LauncherImage*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        ui::PaintScope ps(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        SetDCBrushColor(ps.get(), self ? self->form().backColor() : GetSysColor(COLOR_BTNFACE));
        FillRect(ps.get(), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        if (self && self->picture_) self->picture_->Draw(ps.get(), 0, 0);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // To the form, which calls the handlers outside this window's own procedure.
        if (self)
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(self->id(), msg == WM_LBUTTONDOWN ? 1 : 2),
                         reinterpret_cast<LPARAM>(hwnd));
        return 0;
    case WM_NCDESTROY: SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void LauncherCaption::Created() { SetWindowTextW(hwnd(), caption_.c_str()); }

// --- the page ---------------------------------------------------------------------------------

LauncherPage::LauncherPage(ui::Form& form, ui::Frame& frame, int firstTabIndex)
    : TOVURI_P3_VScroll1(form, ui::Orientation::Vertical, 5400, 660, 255, 3075),
      TOVURI_P2_OPNEXE(form, 1080, 3840, 1740, 375),
      TOVURI_P2_OPNICO(form, 3600, 3840, 1740, 375),
      Label12(form, 480, 4350, 2055, 255),
      EXEICON(ui::ToPixels(555), ui::ToPixels(555)),
      form_(form),
      frame_(frame),
      img1_(form, 360, kImageTop[0], 540, 540),
      img2_(form, 360, kImageTop[1], 540, 540),
      img3_(form, 360, kImageTop[2], 540, 540),
      img4_(form, 360, kImageTop[3], 540, 540),
      lc1_(form, 1080, kCommandTop[0], 4245, 330),
      ld1_(form, 1080, kDirTop[0], 4245, 330),
      lc2_(form, 1080, kCommandTop[1], 4245, 330),
      ld2_(form, 1080, kDirTop[1], 4245, 330),
      lc3_(form, 1080, kCommandTop[2], 4245, 330),
      ld3_(form, 1080, kDirTop[2], 4245, 330),
      lc4_(form, 1080, kCommandTop[3], 4245, 330),
      ld4_(form, 1080, kDirTop[3], 4245, 330),
      images_{&img1_, &img2_, &img3_, &img4_},
      commands_{&lc1_, &lc2_, &lc3_, &lc4_},
      dirs_{&ld1_, &ld2_, &ld3_, &ld4_},
      large_(form, LuncherGroup, 2640, 4305, 855, 375),
      medium_(form, LuncherGroup, 3600, 4305, 855, 375),
      small_(form, LuncherGroup, 4560, 4305, 855, 375),
      options_{&large_, &medium_, &small_} {
    if (firstTabIndex >= 0) {
        for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{
                 &TOVURI_P3_VScroll1, &TOVURI_P2_OPNEXE, &TOVURI_P2_OPNICO, &Label12, &img1_, &img2_, &img3_, &img4_,
                 &lc1_, &ld1_, &lc2_, &ld2_, &lc3_, &ld3_, &lc4_, &ld4_, &large_, &medium_, &small_})
            w->SetTabIndex(firstTabIndex++);
    }
    EXEICON.SetBackColor(kSurfaceColor);
    EXEICON.SetFillColor(kSurfaceColor);
    EXEICON.Clear();

    TOVURI_P3_VScroll1.SetRange(1, 5);
    TOVURI_P3_VScroll1.SetValue(1);
    TOVURI_P2_OPNEXE.SetCaption(L"EXE参照(&E)");
    TOVURI_P2_OPNICO.SetCaption(L"ICO参照(&I)");
    Label12.SetCaption(L"アイコンの大きさ:");
    large_.SetCaption(L"大(&L)");
    medium_.SetCaption(L"中(&M)");
    small_.SetCaption(L"小(&S)");

    // Tab order: the rows top down, then the scroll bar, the buttons and the options,
    // within the places in tab order the page's controls were given.
    std::vector<ui::Windowed*> order;
    for (int r = 0; r < 4; ++r) {
        order.push_back(commands_[r]);
        order.push_back(dirs_[r]);
    }
    for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{&TOVURI_P3_VScroll1, &TOVURI_P2_OPNEXE,
                                                                 &TOVURI_P2_OPNICO, &large_, &medium_, &small_})
        order.push_back(w);
    std::vector<ui::Windowed*> all = order;
    for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{&Label12, &img1_, &img2_, &img3_, &img4_})
        all.push_back(w);
    std::vector<int> indices;
    for (ui::Windowed* w : all) indices.push_back(w->tabIndex());
    std::sort(indices.begin(), indices.end());
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetTabIndex(indices[i]);

    for (ui::Windowed* w : all) {
        w->SetFrame(&frame);
        w->SetFont(kGothic);
    }

    for (int r = 1; r <= 4; ++r) {
        LauncherField& lc = TOVURI_LC(r);
        LauncherField& ld = TOVURI_LD(r);
        // Typing changes the slot at once; the icon source stays as it was.
        lc.onChange = [this, r, &lc] { Launchers[SlotOfRow(r)].App = lc.text(); };
        ld.onChange = [this, r, &ld] { Launchers[SlotOfRow(r)].Dir = ld.text(); };
        lc.onFocus = [this, r, &lc] { RowGotFocus(r, lc); };
        ld.onFocus = [this, r, &ld] { RowGotFocus(r, ld); };
        TOVURI_LIMG(r).onClick = [this, r] { TOVURI_LC(r).Focus(); };
        TOVURI_LIMG(r).onDoubleClick = [this, r] { RunLauncherSlot(SlotOfRow(r), form_.hwnd()); };
    }
    TOVURI_P3_VScroll1.onChange = [this] { ScrollChanged(); };
    TOVURI_P2_OPNEXE.onClick = [this] { BrowseProgram(); };
    TOVURI_P2_OPNICO.onClick = [this] { BrowseIcon(); };
    LuncherGroup.onChange = [this] {
        const int k = LuncherGroup.selected();
        if (k >= 0) LauncherSize = static_cast<std::int16_t>(k + 1);
    };
}

int LauncherPage::SlotOfRow(int r) const { return (TOVURI_P3_VScroll1.value() - 1) * 4 + r; }

void LauncherPage::Load() {
    // A page left elsewhere at the last opening starts again at page 1, so that its rows
    // and slots agree.
    TOVURI_P3_VScroll1.SetValue(1);
    for (int r = 1; r <= 4; ++r) {
        TOVURI_LC(r).SetText(Launchers[r].App);
        TOVURI_LD(r).SetText(Launchers[r].Dir);
    }
    if (LauncherSize >= 1 && LauncherSize <= 3) LuncherGroup.Select(LauncherSize - 1);
    ShowLauncherPageIcons();
}

void LauncherPage::PageChanged(int, int shownTab) {
    LauncherFocusRow = 0;
    SetEnabled(shownTab == 2);
}

void LauncherPage::SetEnabled(bool on) {
    frame_.SetEnabled(on);
    for (int r = 1; r <= 4; ++r) {
        TOVURI_LIMG(r).SetEnabled(on);
        TOVURI_LC(r).SetEnabled(on);
        TOVURI_LD(r).SetEnabled(on);
    }
    for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{&TOVURI_P3_VScroll1, &TOVURI_P2_OPNEXE,
                                                                 &TOVURI_P2_OPNICO, &Label12, &large_, &medium_,
                                                                 &small_})
        w->SetEnabled(on);
}

void LauncherPage::ShowLauncherPageIcons() {
    for (int r = 1; r <= 4; ++r) {
        const LauncherEntry& slot = Launchers[SlotOfRow(r)];
        TOVURI_LIMG(r).SetPicture(nullptr);
        EXEICON.Clear();
        if (slot.App.empty() || slot.Icon.empty()) continue;
        TOVURI_LIMG(r).SetPicture(SlotIconRule(slot.Icon, TOVURI_LC(r).text(), EXEICON));
    }
}

void LauncherPage::ScrollChanged() {
    LauncherFocusRow = 0;
    for (int r = 1; r <= 4; ++r) {
        const LauncherEntry slot = Launchers[SlotOfRow(r)];  // a copy: the fields write back as they fill
        TOVURI_LC(r).SetText(slot.App);
        TOVURI_LD(r).SetText(slot.Dir);
    }
    ShowLauncherPageIcons();
}

void LauncherPage::RowGotFocus(int r, LauncherField& field) {
    field.SelectAll();
    LauncherFocusRow = r;
    LauncherFocusSlot = SlotOfRow(r);
}

void LauncherPage::NoPlaceYet() {
    host::prompts().ShowMessage(form_.hwnd(), kNoPlace, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
}

void LauncherPage::ShowDrawnIcon(int r, const std::wstring& path) {
    EXEICON.Clear();
    TOVURI_LIMG(r).SetPicture(nullptr);
    TOVURI_LIMG(r).SetPicture(DrawFirstIcon(path, EXEICON));
}

void LauncherPage::BrowseProgram() {
    if (LauncherFocusRow < 1 || LauncherFocusRow > 4) {
        NoPlaceYet();
        return;
    }
    if (!showFileDialog) return;
    const int row = LauncherFocusRow, slot = LauncherFocusSlot;
    const ChosenFile picked = showFileDialog({kProgramFiles, CurrentDir()});
    if (!picked) return;
    const std::wstring chosen = UpperText(*picked);
    TOVURI_LC(row).SetText(chosen);
    TOVURI_LD(row).SetText(AppExeDir);
    if (slot >= 1 && slot <= kLauncherCount) Launchers[slot].Icon = chosen;
    ShowDrawnIcon(row, chosen);
}

void LauncherPage::BrowseIcon() {
    if (LauncherFocusRow < 1 || LauncherFocusRow > 4) {
        NoPlaceYet();
        return;
    }
    if (!showFileDialog) return;
    const int row = LauncherFocusRow, slot = LauncherFocusSlot;
    const ChosenFile picked = showFileDialog({kIconFiles, CurrentDir()});
    if (!picked) return;
    const std::wstring chosen = UpperText(*picked);
    const std::wstring kind = AnsiRight(chosen, 3);
    if (slot < 1 || slot > kLauncherCount) return;
    if (kind == L"ICO") {
        Launchers[slot].Icon = chosen;
        // An icon that cannot be loaded is registered all the same; the row keeps its icon.
        if (ui::Picture p = ui::LoadIconFile(chosen)) TOVURI_LIMG(row).SetPicture(p);
    } else if (kind == L"EXE" || kind == L"DLL") {
        if (ExtractIconW(GetModuleHandleW(nullptr), chosen.c_str(), static_cast<UINT>(-1)) == nullptr) return;
        Launchers[slot].Icon = chosen;
        ShowDrawnIcon(row, chosen);
    }
}

}  // namespace kesomaru
