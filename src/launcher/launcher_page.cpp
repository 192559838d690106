/*
 * Shows the launcher's slots four at a time for editing, with a scroll bar choosing which four,
 * and writes edits straight into the shared Launchers array, with no separate apply step.
 * SlotOfRow ties a row to its slot, and the handlers set up in the constructor go through it. A
 * field that takes focus records its row and slot in LauncherFocusRow and LauncherFocusSlot, which
 * the two browse buttons then use as their target. Icons drawn from programs go through the one
 * surface EXEICON. Load has to run to fill the rows, since the constructor only places and
 * connects the controls.
 */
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

ui::Windowed::Kind LauncherImage::Describe() const {
    // The static initializer registers the window class once, at the first call; later calls reuse
    // it.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // Without CS_DBLCLKS the system would send a second WM_LBUTTONDOWN instead of
        // WM_LBUTTONDBLCLK, and onDoubleClick would never be raised.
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

// Gives Handle its way back to the object. Messages that arrive before this find a null pointer,
// so Handle tests for it wherever it uses the object.
void LauncherImage::Created() { SetWindowLongPtrW(hwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)); }

// Works before the window exists too: the picture is then only kept, and the first paint draws it.
// No erase is asked for, because painting fills the whole client area itself.
void LauncherImage::SetPicture(ui::Picture p) {
    picture_ = std::move(p);
    if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

// The codes are those Handle packs into the high word of WM_COMMAND: 1 for a press, 2 for a double
// click. The two places must agree.
void LauncherImage::Command(int code) {
    if (code == 1) ui::Raise(onClick);
    if (code == 2) ui::Raise(onDoubleClick);
}

// An exception must not leave a window procedure and pass through the system's own frames, so the
// work is done inside the guard.
LRESULT CALLBACK LauncherImage::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return ui::Guarded<LRESULT>(0, [&] { return Handle(hwnd, msg, wp, lp); });
}

LRESULT LauncherImage::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<LauncherImage*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    // Claims the erase as done; WM_PAINT covers the full client area, so erasing first would only
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        ui::PaintScope ps(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        // The stock DC brush takes its colour from the device context, so no brush has to be
        // created or deleted here.
        SetDCBrushColor(ps.get(), self ? self->form().backColor() : GetSysColor(COLOR_BTNFACE));
        FillRect(ps.get(), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        if (self && self->picture_) self->picture_->Draw(ps.get(), 0, 0);
        return 0;
    }
    // A double click arrives as a press followed by WM_LBUTTONDBLCLK, so the form gets code 1 and
    // then code 2: the row's field is focused first, then the program is started.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // To the form, which calls the handlers outside this window's own procedure.
        if (self)
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(self->id(), msg == WM_LBUTTONDOWN ? 1 : 2),
                         reinterpret_cast<LPARAM>(hwnd));
        return 0;
    // Cuts the link to the object, so a later message to this window finds null instead of a stale
    // pointer.
    case WM_NCDESTROY: SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void LauncherCaption::Created() { SetWindowTextW(hwnd(), caption_.c_str()); }

// --- the page ---------------------------------------------------------------------------------

namespace {

using K = ui::ControlKind;

// Every control of the page, in its frame: the figures it is laid out from, written once.
// Tab order: the rows top down, then the scroll bar, the buttons and the options; the icons
// and the caption take no focus. The indices count from the page's first place in its
// form's tab order.
const ui::ControlRow kLauncherPageTable[] = {
    // name                   kind               frame    index left  top   width  height caption               font      tab
    {L"TOVURI_P3_VScroll1",   K::VScrollBar,     nullptr, -1,   5400, 660,  255,   3075,  nullptr,              &kGothic, 8},
    {L"TOVURI_P2_OPNEXE",     K::CommandButton,  nullptr, -1,   1080, 3840, 1740,  375,   L"EXE参照(&E)",       &kGothic, 9},
    {L"TOVURI_P2_OPNICO",     K::CommandButton,  nullptr, -1,   3600, 3840, 1740,  375,   L"ICO参照(&I)",       &kGothic, 10},
    {L"Label12",              K::Own,            nullptr, -1,   480,  4350, 2055,  255,   L"アイコンの大きさ:", &kGothic, 14},
    {L"TOVURI_LIMG",          K::Own,            nullptr, 1,    360,  720,  540,   540,   nullptr,              &kGothic, 15},
    {L"TOVURI_LIMG",          K::Own,            nullptr, 2,    360,  1500, 540,   540,   nullptr,              &kGothic, 16},
    {L"TOVURI_LIMG",          K::Own,            nullptr, 3,    360,  2280, 540,   540,   nullptr,              &kGothic, 17},
    {L"TOVURI_LIMG",          K::Own,            nullptr, 4,    360,  3060, 540,   540,   nullptr,              &kGothic, 18},
    {L"TOVURI_LC",            K::TextBox,        nullptr, 1,    1080, 660,  4245,  330,   nullptr,              &kGothic, 0},
    {L"TOVURI_LD",            K::TextBox,        nullptr, 1,    1080, 1020, 4245,  330,   nullptr,              &kGothic, 1},
    {L"TOVURI_LC",            K::TextBox,        nullptr, 2,    1080, 1440, 4245,  330,   nullptr,              &kGothic, 2},
    {L"TOVURI_LD",            K::TextBox,        nullptr, 2,    1080, 1800, 4245,  330,   nullptr,              &kGothic, 3},
    {L"TOVURI_LC",            K::TextBox,        nullptr, 3,    1080, 2220, 4245,  330,   nullptr,              &kGothic, 4},
    {L"TOVURI_LD",            K::TextBox,        nullptr, 3,    1080, 2580, 4245,  330,   nullptr,              &kGothic, 5},
    {L"TOVURI_LC",            K::TextBox,        nullptr, 4,    1080, 3000, 4245,  330,   nullptr,              &kGothic, 6},
    {L"TOVURI_LD",            K::TextBox,        nullptr, 4,    1080, 3360, 4245,  330,   nullptr,              &kGothic, 7},
    {L"LuncherOption",        K::OptionButton,   nullptr, 1,    2640, 4305, 855,   375,   L"大(&L)",            &kGothic, 11},
    {L"LuncherOption",        K::OptionButton,   nullptr, 2,    3600, 4305, 855,   375,   L"中(&M)",            &kGothic, 12},
    {L"LuncherOption",        K::OptionButton,   nullptr, 3,    4560, 4305, 855,   375,   L"小(&S)",            &kGothic, 13},
};

}  // namespace

// The icons and the caption are made with zero sizes, as their places come from
// kLauncherPageTable; the slots pair each of them with its table row by name and, for the icons,
// by index.
LauncherPage::LauncherPage(ui::Form& form, ui::Frame& frame, int firstTabIndex)
    : EXEICON(ui::ToPixels(555), ui::ToPixels(555)),
      form_(form),
      frame_(frame),
      images_{LauncherImage(form, 0, 0, 0, 0), LauncherImage(form, 0, 0, 0, 0), LauncherImage(form, 0, 0, 0, 0),
              LauncherImage(form, 0, 0, 0, 0)},
      Label12(form, 0, 0, 0, 0),
      controls_(form, kLauncherPageTable,
                std::vector<ui::ControlSlot>{{L"TOVURI_LIMG", images_[0], 1}, {L"TOVURI_LIMG", images_[1], 2},
                                             {L"TOVURI_LIMG", images_[2], 3}, {L"TOVURI_LIMG", images_[3], 4},
                                             {L"Label12", Label12}},
                &frame) {
    if (firstTabIndex < 0) firstTabIndex = static_cast<int>(form.TabOrder().size());
    // Shifts the table's tab numbers to the page's place in the form: with firstTabIndex 20, the
    // EXE button's 9 becomes 29. It adds to the present value, so a second run would shift again.
    for (const auto& e : controls_.entries())
        if (e.windowed) e.windowed->SetTabIndex(firstTabIndex + e.windowed->tabIndex());

    EXEICON.SetBackColor(kSurfaceColor);
    EXEICON.SetFillColor(kSurfaceColor);
    EXEICON.Clear();

    auto& scroll = Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1");
    // Five positions of four rows reach slots 1 to 20. The value is set before onChange is
    // connected below, so ScrollChanged does not run during construction.
    scroll.SetRange(1, 5);
    scroll.SetValue(1);

    // The handlers take r by value, while lc and ld refer to the controls themselves, so they stay
    // valid after the loop. They call SlotOfRow when they run, not now, and so follow the scroll
    // position.
    for (int r = 1; r <= 4; ++r) {
        ui::TextBox& lc = TOVURI_LC(r);
        ui::TextBox& ld = TOVURI_LD(r);
        // Typing changes the slot at once; the icon source stays as it was.
        lc.onChange = [this, r, &lc] { Launchers[SlotOfRow(r)].App = lc.text(); };
        ld.onChange = [this, r, &ld] { Launchers[SlotOfRow(r)].Dir = ld.text(); };
        lc.onFocus = [this, r, &lc] { RowGotFocus(r, lc); };
        ld.onFocus = [this, r, &ld] { RowGotFocus(r, ld); };
        // Focusing the field runs RowGotFocus, so a click on an icon also makes its row the target
        // of the browse buttons.
        TOVURI_LIMG(r).onClick = [this, r] { TOVURI_LC(r).Focus(); };
        TOVURI_LIMG(r).onDoubleClick = [this, r] { RunLauncherSlot(SlotOfRow(r), form_.hwnd()); };
    }
    scroll.onChange = [this] { ScrollChanged(); };
    Get<ui::CommandButton>(L"TOVURI_P2_OPNEXE").onClick = [this] { BrowseProgram(); };
    Get<ui::CommandButton>(L"TOVURI_P2_OPNICO").onClick = [this] { BrowseIcon(); };
    // The group counts from 0 and LauncherSize from 1: selecting the middle option gives k = 1 and
    // stores 2. A negative k, nothing selected, leaves the size alone.
    LuncherGroup().onChange = [this] {
        const int k = LuncherGroup().selected();
        if (k >= 0) LauncherSize = static_cast<std::int16_t>(k + 1);
    };
}

// Scroll value 3 and row 2 give (3 - 1) * 4 + 2 = slot 10; the last row at value 5 gives 20.
int LauncherPage::SlotOfRow(int r) const { return (Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1").value() - 1) * 4 + r; }

void LauncherPage::Load() {
    // A page left elsewhere at the last opening starts again at page 1, so that its rows
    // and slots agree.
    Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1").SetValue(1);
    // At scroll value 1 the row number equals the slot number, so r indexes Launchers directly.
    for (int r = 1; r <= 4; ++r) {
        TOVURI_LC(r).SetText(Launchers[r].App);
        TOVURI_LD(r).SetText(Launchers[r].Dir);
    }
    // A size outside 1 to 3 leaves the options as they are.
    if (LauncherSize >= 1 && LauncherSize <= 3) LuncherGroup().Select(LauncherSize - 1);
    // Comes after the fields are filled, because the icons are looked up with the program text in
    // the rows.
    ShowLauncherPageIcons();
}

// Forgets the focused row, so the browse buttons ask for a place until a field takes focus again.
// The controls are enabled only while tab 2 is shown.
void LauncherPage::PageChanged(int, int shownTab) {
    LauncherFocusRow = 0;
    SetEnabled(shownTab == 2);
}

void LauncherPage::SetEnabled(bool on) {
    frame_.SetEnabled(on);
    for (const auto& e : controls_.entries())
        if (e.windowed) e.windowed->SetEnabled(on);
}

void LauncherPage::ShowLauncherPageIcons() {
    for (int r = 1; r <= 4; ++r) {
        const LauncherEntry& slot = Launchers[SlotOfRow(r)];
        // Blanked first, so a slot without a program or icon does not keep the picture of the slot
        // shown here before.
        TOVURI_LIMG(r).SetPicture(nullptr);
        EXEICON.Clear();
        if (slot.App.empty() || slot.Icon.empty()) continue;
        TOVURI_LIMG(r).SetPicture(SlotIconRule(slot.Icon, TOVURI_LC(r).text(), EXEICON));
    }
}

// Runs once the scroll bar holds its new value, so SlotOfRow already gives the new slots. The
// remembered row is dropped because the same row now means another slot: row 2 is slot 2 at value
// 1 and slot 6 at value 2.
void LauncherPage::ScrollChanged() {
    LauncherFocusRow = 0;
    for (int r = 1; r <= 4; ++r) {
        const LauncherEntry slot = Launchers[SlotOfRow(r)];  // a copy: the fields write back as they fill
        TOVURI_LC(r).SetText(slot.App);
        TOVURI_LD(r).SetText(slot.Dir);
    }
    ShowLauncherPageIcons();
}

// Keeps the slot beside the row, so BrowseProgram and BrowseIcon can update both the row's picture
// and the slot's entry.
void LauncherPage::RowGotFocus(int r, ui::TextBox& field) {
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
    // Copied before the dialog opens, so a change of the shared focus values while it is up cannot
    // send the result to another row.
    const int row = LauncherFocusRow, slot = LauncherFocusSlot;
    const ChosenFile picked = showFileDialog({kProgramFiles, CurrentDir()});
    if (!picked) return;
    const std::wstring chosen = UpperText(*picked);
    // Filling the field raises its onChange, which stores the program in the slot; only the icon
    // source has to be set by hand below.
    TOVURI_LC(row).SetText(chosen);
    TOVURI_LD(row).SetText(AppExeDir);
    // The program becomes its own icon source and replaces an icon file chosen earlier, whereas
    // typing a path leaves the source alone.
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
    // Compared after upper-casing, so a file ending in "ico" counts as "ICO". Endings other than
    // ICO, EXE and DLL fall through and change nothing.
    const std::wstring kind = AnsiRight(chosen, 3);
    if (slot < 1 || slot > kLauncherCount) return;
    if (kind == L"ICO") {
        Launchers[slot].Icon = chosen;
        // An icon that cannot be loaded is registered all the same; the row keeps its icon.
        if (ui::Picture p = ui::LoadIconFile(chosen)) TOVURI_LIMG(row).SetPicture(p);
    } else if (kind == L"EXE" || kind == L"DLL") {
        // With index -1 ExtractIconW returns the number of icons, not a handle, so there is
        // nothing to destroy. A count of zero leaves both the slot and the row's picture
        // unchanged.
        if (ExtractIconW(GetModuleHandleW(nullptr), chosen.c_str(), static_cast<UINT>(-1)) == nullptr) return;
        Launchers[slot].Icon = chosen;
        ShowDrawnIcon(row, chosen);
    }
}

}  // namespace kesomaru
