/*
 * Wraps the native tab control, image list and toolbar so that tabs and buttons can be added
 * before a window exists. They are kept in vectors, which Created replays into the new window;
 * later changes go to the vector and the live window together. While a window exists it is asked
 * for the current tab or the button held down, and the stored value stands in otherwise. Neither
 * bar owns its image list, so the list has to outlive the bars that show it.
 */
#include "ui/bars.h"

#include "host/system_library.h"
#include "ui/form.h"
#include "ui/guard.h"
#include "ui/screen.h"

namespace kesomaru::ui {

// --- tab strip ------------------------------------------------------------------------

TabStrip::TabStrip(Form& owner, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height) {}

// The subclass carries a raw pointer to this object, so a window that is still there must lose it
// before the object goes.
TabStrip::~TabStrip() {
    if (hwnd()) RemoveWindowSubclass(hwnd(), &TabStrip::Subclass, 1);
}

void TabStrip::InsertTab(std::size_t i) const {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // The structure wants a non-const pointer, but inserting only reads the caption and the
    // control keeps its own copy.
    item.pszText = const_cast<wchar_t*>(tabs_[i].caption.c_str());
    item.iImage = tabs_[i].image;
    Send(TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
}

namespace {
// A visual style paints the strip's body itself, over what the form painted below it: the
// strip is drawn plain. (uxtheme is looked up, not linked: systems without it draw plain anyway.)
void DrawPlain(HWND h) {
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    // Looked up once, at the first call; a missing library or function leaves null, and that
    // result is kept too.
    static const SetTheme set = [] {
        HMODULE ux = host::LoadSystemLibrary(L"uxtheme.dll");
        return ux ? reinterpret_cast<SetTheme>(reinterpret_cast<void*>(GetProcAddress(ux, "SetWindowTheme"))) : nullptr;
    }();
    if (set) set(h, L"", L"");
}
}  // namespace

void TabStrip::Created() {
    DrawPlain(hwnd());
    // The function and the id 1 together identify this subclass, so both removals must pass the
    // same pair.
    SetWindowSubclass(hwnd(), &TabStrip::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
    if (images_) Send(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_->handle()));
    for (std::size_t i = 0; i < tabs_.size(); ++i) InsertTab(i);
    // Comes after the tabs are in: the control can't select a tab it doesn't have yet.
    Send(TCM_SETCURSEL, static_cast<WPARAM>(selected_));
    MakeTips();
}

// The selection has to be read while the window can still answer, so that a window created later
// opens on the same tab. The tip window goes with its owner, so its handle is only dropped.
void TabStrip::Destroying() {
    selected_ = selected();
    tips_ = nullptr;
    RemoveWindowSubclass(hwnd(), &TabStrip::Subclass, 1);
}

// Registers one tip area per tab, with the tab's index as its id. It runs again after each added
// tab, because the tip window keeps the rectangles it was given and doesn't follow the tabs.
void TabStrip::MakeTips() {
    bool any = false;
    for (const Tab& t : tabs_) any = any || !t.tip.empty();
    if (!any || !hwnd()) return;
    if (!tips_)
        tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!tips_) return;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        // Lets the tip window watch the strip's mouse messages itself, so nothing has to relay
        // them.
        ti.uFlags = TTF_SUBCLASS;
        ti.hwnd = hwnd();
        ti.uId = i;
        Send(TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&ti.rect));
        ti.lpszText = const_cast<wchar_t*>(tabs_[i].tip.c_str());
        // Removes the area registered under the same window and id, so a repeated run replaces it
        // instead of adding a second; on the first run there is none to remove.
        SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

LRESULT CALLBACK TabStrip::Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    return Guarded<LRESULT>(0, [&] { return reinterpret_cast<TabStrip*>(ref)->Handle(h, msg, wp, lp); });
}

LRESULT TabStrip::Handle(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TabStrip* self = this;
    switch (msg) {
    case WM_ERASEBKGND: {
        // The form's own painting under the strip, so a page's windowless controls show.
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT r;
        GetClientRect(h, &r);
        SetDCBrushColor(dc, self->owner_.backColor());
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        POINT at{0, 0};
        // Finds the strip's corner in the form's coordinates. For a strip at pixel (10, 30) the
        // origin moves by (-10, -30), so what the form paints at (10, 30) lands on the strip's own
        // (0, 0).
        MapWindowPoints(h, GetParent(h), &at, 1);
        POINT old;
        OffsetViewportOrgEx(dc, -at.x, -at.y, &old);
        self->owner_.PaintControls(dc);
        // The device context is the caller's, so its origin is put back before returning.
        SetViewportOrgEx(dc, old.x, old.y, nullptr);
        // Nonzero says the background is done; the default erase would paint over it.
        return 1;
    }
    case WM_SETFOCUS: {
        // The control handles the focus first, so onFocus runs when that is complete.
        const LRESULT r = DefSubclassProc(h, msg, wp, lp);
        Raise(self->onFocus);
        return r;
    }
    default:
        return DefSubclassProc(h, msg, wp, lp);
    }
}

void TabStrip::AddTab(const std::wstring& caption, int image, const std::wstring& tip) {
    tabs_.push_back(Tab{caption, image, tip});
    if (!hwnd()) return;
    InsertTab(tabs_.size() - 1);
    MakeTips();
}

void TabStrip::SetImageList(ImageList* images) {
    images_ = images;
    Send(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->handle() : nullptr));
}

void TabStrip::SetTabImage(int index, int image) {
    if (index < 0 || index >= tabCount()) return;
    tabs_[static_cast<std::size_t>(index)].image = image;
    if (!hwnd()) return;
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    Send(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    InvalidateRect(hwnd(), nullptr, TRUE);
}

int TabStrip::tabImage(int index) const {
    return index < 0 || index >= tabCount() ? -1 : tabs_[static_cast<std::size_t>(index)].image;
}

// The user's clicks change the tab inside the control, so the stored value counts only without a
// window.
int TabStrip::selected() const {
    if (!hwnd()) return selected_;
    const LRESULT s = Send(TCM_GETCURSEL);
    return s < 0 ? -1 : static_cast<int>(s);
}

void TabStrip::Select(int index) {
    if (index < 0 || index >= tabCount()) return;
    // Compared before anything is stored or sent, since selected() would then already give the new
    // index.
    const bool changed = index != selected();
    selected_ = index;
    Send(TCM_SETCURSEL, static_cast<WPARAM>(index));
    // The control sends no TCN_SELCHANGE for a selection made by message, so the event is raised
    // here.
    if (changed) Raise(onChange);
}

// When this notice arrives the control has already switched, so reading it back gives the new tab.
// Other notices return false and stay unhandled.
bool TabStrip::Notify(NMHDR* n, LRESULT& result) {
    if (n->code != TCN_SELCHANGE) return false;
    selected_ = selected();
    Raise(onChange);
    result = 0;
    return true;
}

// --- image list -------------------------------------------------------------------------

ImageList::ImageList(int size) : size_(size), list_(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 4, 4)) {}

ImageList::~ImageList() {
    if (list_) ImageList_Destroy(list_);
}

// Returns -1 for an empty picture or a list that could not be created. A bitmap wider than the
// list's image size is cut into several images, and the index is that of the first.
int ImageList::Add(const Picture& p) {
    if (!list_ || !p) return -1;
    if (p->icon()) return ImageList_AddIcon(list_, p->icon());
    // The picture lets go of its bitmap before handing it out (see PictureData::bitmap).
    return ImageList_Add(list_, p->bitmap(), nullptr);
}

int ImageList::count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

void ImageList::Clear() {
    if (list_) ImageList_RemoveAll(list_);
}

// --- button bar ------------------------------------------------------------------------------

namespace {
// Each bar takes a block of 100 ids, 30000 to 30099 for the first and 30100 to 30199 for the next,
// so an id tells both the bar and the button. A bar must stay within 100 buttons.
int g_nextCommand = 30000;
}

ButtonBar::ButtonBar(Form& owner, ImageList& images, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height), images_(images), firstId_(g_nextCommand) {
    g_nextCommand += 100;  // room for the bar's buttons
}

Windowed::Kind ButtonBar::Describe() const {
    return {TOOLBARCLASSNAMEW, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER};
}

void ButtonBar::Created() {
    // The toolbar needs the structure size and the image size before its first button. Images of
    // 16 pixels give buttons of 24 by 23.
    Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.handle()));
    Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(images_.size(), images_.size()));
    Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(images_.size() + 8, images_.size() + 7));
    for (std::size_t i = 0; i < buttons_.size(); ++i) AddToWindow(static_cast<int>(i));
}

void ButtonBar::AddToWindow(int index) const {
    const Button& b = buttons_[static_cast<std::size_t>(index)];
    TBBUTTON tb{};
    tb.iBitmap = b.image;
    tb.idCommand = firstId_ + index;
    tb.fsState = b.enabled ? TBSTATE_ENABLED : 0;
    if (grouped_ && index == checked_) tb.fsState |= TBSTATE_CHECKED;
    // In a check group the toolbar itself releases the other buttons when one is pressed; the
    // style is fixed here, as the button is added.
    tb.fsStyle = grouped_ ? BTNS_CHECKGROUP : BTNS_BUTTON;
    Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&tb));
}

int ButtonBar::AddButton(int image, const std::wstring& tip) {
    buttons_.push_back(Button{image, tip, true});
    const int index = buttonCount() - 1;
    if (hwnd()) AddToWindow(index);
    return index;
}

void ButtonBar::SetButtonEnabled(int index, bool on) {
    if (index < 0 || index >= buttonCount()) return;
    buttons_[static_cast<std::size_t>(index)].enabled = on;
    Send(TB_ENABLEBUTTON, static_cast<WPARAM>(firstId_ + index), MAKELPARAM(on ? TRUE : FALSE, 0));
}

void ButtonBar::Press(int index) {
    if (index < 0 || index >= buttonCount() || !buttons_[static_cast<std::size_t>(index)].enabled) return;
    Raise(onClick, index);
}

// Turns a command id back into an index: 30102 in a bar starting at 30100 is button 2. checked_ is
// set first, so it is current when onClick runs.
void ButtonBar::Pressed(int id) {
    if (grouped_) checked_ = id - firstId_;
    Press(id - firstId_);
}

// An index out of range releases every button. Checking by message sends no command, so onClick
// stays quiet.
void ButtonBar::SetChecked(int index) {
    checked_ = index >= 0 && index < buttonCount() ? index : -1;
    for (int i = 0; i < buttonCount(); ++i)
        Send(TB_CHECKBUTTON, static_cast<WPARAM>(firstId_ + i), MAKELPARAM(i == checked_ ? TRUE : FALSE, 0));
}

int ButtonBar::checked() const {
    if (!hwnd()) return checked_;
    for (int i = 0; i < buttonCount(); ++i)
        if (Send(TB_ISBUTTONCHECKED, static_cast<WPARAM>(firstId_ + i))) return i;
    return -1;
}

void ButtonBar::SetButtonImage(int index, int image) {
    if (index < 0 || index >= buttonCount()) return;
    buttons_[static_cast<std::size_t>(index)].image = image;
    Send(TB_CHANGEBITMAP, static_cast<WPARAM>(firstId_ + index), image);
}

void ButtonBar::Redraw() const {
    if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

// The ownership test also keeps the subtraction within buttons_.
bool ButtonBar::TipFor(UINT_PTR id, std::wstring& text) const {
    if (!OwnsCommand(static_cast<int>(id))) return false;
    text = buttons_[id - static_cast<UINT_PTR>(firstId_)].tip;
    return true;
}

}  // namespace kesomaru::ui
