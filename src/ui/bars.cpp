#include "ui/bars.h"

#include "ui/screen.h"

namespace kesomaru::ui {

// --- tab strip ------------------------------------------------------------------------

TabStrip::TabStrip(Form& owner, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height) {}

void TabStrip::Created() {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(tabs_[i].c_str());
        Send(TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    Send(TCM_SETCURSEL, static_cast<WPARAM>(selected_));
}

void TabStrip::AddTab(const std::wstring& caption) {
    tabs_.push_back(caption);
    if (!hwnd()) return;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(tabs_.back().c_str());
    Send(TCM_INSERTITEMW, tabs_.size() - 1, reinterpret_cast<LPARAM>(&item));
}

int TabStrip::selected() const {
    if (!hwnd()) return selected_;
    const LRESULT s = Send(TCM_GETCURSEL);
    return s < 0 ? -1 : static_cast<int>(s);
}

void TabStrip::Select(int index) {
    if (index < 0 || index >= tabCount()) return;
    const bool changed = index != selected();
    selected_ = index;
    Send(TCM_SETCURSEL, static_cast<WPARAM>(index));
    if (changed) Raise(onChange);
}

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

int ImageList::Add(const Picture& p) {
    if (!list_ || !p) return -1;
    if (p->icon()) return ImageList_AddIcon(list_, p->icon());
    // The picture lets go of its bitmap before handing it out (see PictureData::bitmap).
    return ImageList_Add(list_, p->bitmap(), nullptr);
}

int ImageList::count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

// --- button bar ------------------------------------------------------------------------------

namespace {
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
    tb.fsStyle = BTNS_BUTTON;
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

void ButtonBar::Pressed(int id) { Press(id - firstId_); }

bool ButtonBar::TipFor(UINT_PTR id, std::wstring& text) const {
    if (!OwnsCommand(static_cast<int>(id))) return false;
    text = buttons_[id - static_cast<UINT_PTR>(firstId_)].tip;
    return true;
}

}  // namespace kesomaru::ui
