#include "ui/form.h"

#include "ui/bars.h"
#include "ui/buttons.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/screen.h"
#include "ui/text_box.h"
#include "ui/timer.h"
#include "ui/windowed.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwctype>
#include <set>

namespace kesomaru::ui {

const wchar_t kFormClass[] = L"KesomaruForm";

namespace {

int ShiftState() {
    return ((GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0) | ((GetKeyState(VK_CONTROL) & 0x8000) ? 2 : 0) |
           ((GetKeyState(VK_MENU) & 0x8000) ? 4 : 0);
}

// Forms register their classes here, the engine's own and those named in a FormStyle.
std::set<std::wstring>& FormClasses() {
    static std::set<std::wstring> names;
    return names;
}

bool RegisterFormClass(const wchar_t* name) {
    if (FormClasses().count(name)) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A context of its own per window: the walk tick paints the character directly
    // a hundred times a second, and a common context is set up anew each time.
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = &Form::WindowProcForClass;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    FormClasses().insert(name);
    return true;
}

bool IsClass(HWND h, const wchar_t* cls) {
    wchar_t name[32];
    return h && GetClassNameW(h, name, 32) && lstrcmpiW(name, cls) == 0;
}

// Whether h or a window between it and the form is of the class (a combo box's edit part
// belongs to the combo box).
bool Within(HWND h, HWND form, const wchar_t* cls) {
    for (; h && h != form; h = GetParent(h))
        if (IsClass(h, cls)) return true;
    return false;
}

// Alt is down and no other key went down since. Only then is Alt's release the lone Alt
// that opens the window menu: a key the program or a control used up (a mnemonic, Alt+Down
// on a combo box) never reaches the system's default handling, which would otherwise take
// the release for a lone Alt and start menu mode, and the keys after it would go to the menu.
bool g_altAlone = false;

BOOL CALLBACK DisableOther(HWND hwnd, LPARAM lp) {
    auto* list = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(lp);
    if (hwnd != list->first && IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) {
        EnableWindow(hwnd, FALSE);
        list->second->push_back(hwnd);
    }
    return TRUE;
}

}  // namespace

Form::Form(FormStyle style) : style_(style) {}

Form::~Form() {
    built_.reset();  // as the members of a dialog go before the form itself
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        for (auto& [id, t] : timers_) KillTimer(hwnd_, id);
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
    if (hiddenOwner_) DestroyWindow(hiddenOwner_);
}

bool Form::Load() {
    if (hwnd_) return true;
    const wchar_t* cls = style_.className ? style_.className : kFormClass;
    if (!RegisterFormClass(cls)) return false;
    const RECT& r = pending_;
    invalid_ = false;
    CreateWindowExW(style_.exStyle, cls, caption_.c_str(), style_.style & ~WS_VISIBLE, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;
    if (icon_) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    }
    if (style_.hiddenOwner) {
        if (!hiddenOwner_)
            hiddenOwner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                           GetModuleHandleW(nullptr), nullptr);
        if (hiddenOwner_) SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hiddenOwner_));
    }
    CreateWindowedControls();
    for (auto& [id, t] : timers_) t->Arm();
    OnLoad();
    return hwnd_ != nullptr;
}

void Form::Unload() {
    if (!hwnd_ || unloading_) return;
    unloading_ = true;
    OnQueryUnload();
    OnUnload();
    if (hwnd_) {
        for (auto& [id, t] : timers_) KillTimer(hwnd_, id);
        // Activation goes back to our own window before this one goes.
        if (modal_) ReleaseOwners();
        for (Windowed* c : windowed_) c->Destroy();
        HWND h = hwnd_;
        DestroyWindow(h);
        hwnd_ = nullptr;
    }
    lastFocus_ = nullptr;
    backBrush_.reset();
    unloading_ = false;
}

void Form::Show() {
    if (!Load()) return;
    ShowWindow(hwnd_, (style_.exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    UpdateWindow(hwnd_);
}

void Form::Hide() {
    if (!hwnd_) return;
    // Owners enabled first: a window hiding while they are still disabled hands the
    // activation to whatever program is next.
    if (modal_) ReleaseOwners();
    ShowWindow(hwnd_, SW_HIDE);
}

void Form::EndModal(int result) {
    modalResult_ = result;
    Hide();
}

void Form::ReleaseOwners() {
    for (HWND h : disabledOwners_)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    disabledOwners_.clear();
    const HWND back = std::exchange(previousActive_, nullptr);
    // A nested dialog gives the activation back to the dialog it came from.
    if (back && back != hwnd_ && IsWindow(back) && IsWindowVisible(back) && IsWindowEnabled(back) &&
        GetActiveWindow() == hwnd_)
        SetActiveWindow(back);
}

bool Form::visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

int Form::ShowModal() {
    modalResult_ = kCancel;
    if (!Load()) return modalResult_;
    if (modal_) return modalResult_;  // already in its loop further down
    const HWND active = GetActiveWindow();
    std::vector<HWND> disabled;
    std::pair<HWND, std::vector<HWND>*> ctx{hwnd_, &disabled};
    EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&ctx));
    disabledOwners_ = std::move(disabled);
    previousActive_ = active;
    modal_ = true;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    MSG msg;
    while (hwnd_ && IsWindowVisible(hwnd_)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        Form* target = FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
        if (target && target->PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    ReleaseOwners();
    modal_ = false;
    return modalResult_;
}

RECT Form::PixelRect() const {
    if (hwnd_) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        return r;
    }
    return pending_;
}

double Form::Left() const { return ToTwips(PixelRect().left); }
double Form::Top() const { return ToTwips(PixelRect().top); }
double Form::Width() const {
    const RECT r = PixelRect();
    return ToTwips(r.right - r.left);
}
double Form::Height() const {
    const RECT r = PixelRect();
    return ToTwips(r.bottom - r.top);
}

double Form::ScaleWidth() const {
    if (!hwnd_) return Width();
    RECT r;
    GetClientRect(hwnd_, &r);
    return ToTwips(r.right);
}

double Form::ScaleHeight() const {
    if (!hwnd_) return Height();
    RECT r;
    GetClientRect(hwnd_, &r);
    return ToTwips(r.bottom);
}

void Form::Move(double left, double top) { Move(left, top, Width(), Height()); }

void Form::Move(double left, double top, double width, double height) {
    const int x = ToPixels(left), y = ToPixels(top);
    const int w = std::max(0, ToPixels(width)), h = std::max(0, ToPixels(height));
    pending_ = RECT{x, y, x + w, y + h};
    if (hwnd_) SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetLeft(double left) { Move(left, Top(), Width(), Height()); }
void Form::SetTop(double top) { Move(Left(), top, Width(), Height()); }
void Form::SetWidth(double width) { Move(Left(), Top(), width, Height()); }
void Form::SetHeight(double height) { Move(Left(), Top(), Width(), height); }

void Form::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    if (hwnd_) SetWindowTextW(hwnd_, caption.c_str());
}

std::wstring Form::Caption() const {
    if (!hwnd_) return caption_;
    wchar_t buf[512];
    const int n = GetWindowTextW(hwnd_, buf, 512);
    return std::wstring(buf, n > 0 ? n : 0);
}

void Form::SetIcon(HICON icon) {
    icon_ = icon;
    if (hwnd_) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

void Form::SetBackColor(COLORREF c) {
    style_.backColor = c;
    Repaint();
}

void Form::Repaint() {
    if (updating_ > 0) {
        dirty_ = true;
        return;
    }
    // One request per paint: the walk tick changes several controls each time.
    if (hwnd_ && !invalid_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        invalid_ = true;
    }
}

void Form::BeginUpdate() { ++updating_; }

void Form::EndUpdate() {
    // Counted down first: a paint that throws still ends the update.
    if (updating_ > 0 && --updating_ > 0) return;
    if (!dirty_ || !hwnd_) return;
    dirty_ = false;
    if (invalid_ || !IsWindowVisible(hwnd_)) {
        Repaint();  // a paint is due anyway
        return;
    }
    HDC dc = GetDC(hwnd_);
    if (!dc) return;
    PaintWindow(dc);
    ReleaseDC(hwnd_, dc);
}

void Form::PaintWindow(HDC target) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int w = std::max<LONG>(1, client.right), h = std::max<LONG>(1, client.bottom);
    // Drawn off screen first, in a buffer kept from paint to paint.
    if (backBuffer_.width() != w || backBuffer_.height() != h) backBuffer_.Resize(w, h);
    HDC mem = backBuffer_.dc();
    if (!mem) return;
    backBuffer_.Clear(style_.backColor);
    Paint(mem);
    BitBlt(target, 0, 0, w, h, mem, 0, 0, SRCCOPY);
}

void Form::PaintControls(HDC dc) const {
    RECT client{0, 0, 0, 0};
    if (hwnd_) GetClientRect(hwnd_, &client);
    for (const Control* c : controls_) {
        // Controls parked out of view (a frame waiting below the window) cost nothing.
        if (hwnd_ && c->width() > 0 && c->height() > 0 &&
            (ToPixels(c->left()) >= client.right || ToPixels(c->top()) >= client.bottom ||
                      ToPixels(c->left() + c->width()) <= 0 || ToPixels(c->top() + c->height()) <= 0))
            continue;
        c->Paint(dc);
    }
}

void Form::Paint(HDC dc) { PaintControls(dc); }

void Form::AddControl(Control* c) { controls_.push_back(c); }
void Form::RemoveControl(Control* c) { controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end()); }

void Form::AddTimer(Timer* t) {
    const UINT_PTR id = nextTimerId_++;
    timers_[id] = t;
}

void Form::RemoveTimer(Timer* t) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second == t) {
            if (hwnd_) KillTimer(hwnd_, it->first);
            timers_.erase(it);
            return;
        }
    }
}

HWND Form::CreateChild(const wchar_t* cls, const std::wstring& text, DWORD style, double left, double top,
                       double width, double height, int id, DWORD exStyle) {
    if (!hwnd_) return nullptr;
    HWND child = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | style, ToPixels(left), ToPixels(top),
                                 ToPixels(width), ToPixels(height), hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

Form* Form::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    wchar_t cls[64];
    if (!GetClassNameW(hwnd, cls, 64) || !FormClasses().count(cls)) return nullptr;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != &Form::WindowProcForClass) return nullptr;
    return reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

UpdateScope::~UpdateScope() {
    try {
        form_.EndUpdate();
    } catch (...) {
    }
}

bool Form::PreTranslate(MSG& msg) {
    return Guarded(true, [&] { return TranslateKey(msg); });
}

bool Form::TranslateKey(MSG& msg) {
    keySeen_ = false;
    const int vk = static_cast<int>(msg.wParam);
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return vk == VK_MENU && !std::exchange(g_altAlone, false);
    case WM_CHAR:
    case WM_SYSCHAR:
        return Mnemonic(static_cast<wchar_t>(msg.wParam), msg.message == WM_SYSCHAR);
    default:
        return false;
    }
    if (vk != VK_MENU)
        g_altAlone = false;
    else if (!(msg.lParam & (1 << 30)))
        g_altAlone = true;  // pressed now, not repeated

    if (vk == VK_F4 && msg.message == WM_SYSKEYDOWN) {
        // Alt+F4 is the system's close, as the close box; a window without one ignores it.
        // Sent from here: a control with the focus may keep Alt keys from the default handling.
        PostMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    // Key preview comes first: the form may eat any key before its controls or the
    // keyboard interface see it. A key to the form itself is its own key event. F4 in a
    // combo box opens and closes its list, as everywhere.
    const bool comboKey = vk == VK_F4 && Within(msg.hwnd, hwnd_, L"ComboBox");
    if ((style_.keyPreview || msg.hwnd == hwnd_) && !comboKey) {
        if (OnKeyDown(vk, ShiftState())) return true;
        if (msg.hwnd == hwnd_) keySeen_ = true;
    }
    const bool used = Navigate(msg) || (msg.message == WM_KEYDOWN && msg.hwnd != hwnd_ &&
                                        (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
                                        PressButton(msg.wParam, msg.hwnd));
    if (used) keySeen_ = false;  // not dispatched: the next key to the form is a new one
    return used;
}

// Enter to the default button, Escape to the cancel button. A focused push button takes
// Enter itself; a multi-line text box keeps it, and an open drop-down list keeps both.
bool Form::PressButton(WPARAM key, HWND focus) {
    HWND button = key == VK_RETURN ? defaultButton_ : cancelButton_;
    if (focus && focus != hwnd_) {
        const LONG_PTR style = GetWindowLongPtrW(focus, GWL_STYLE);
        if (key == VK_RETURN && IsClass(focus, L"Button") && (style & 0x0F) <= BS_DEFPUSHBUTTON) button = focus;
        if (key == VK_RETURN && IsClass(focus, L"Edit") && (style & ES_MULTILINE)) return false;
        for (HWND h = focus; h && h != hwnd_; h = GetParent(h))
            if (IsClass(h, L"ComboBox") && SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0)) return false;
    }
    if (button && IsWindowEnabled(button)) {
        SendMessageW(button, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

int Form::AddWindowed(Windowed* c) {
    windowed_.push_back(c);
    return nextTabIndex_++;
}

void Form::RemoveWindowed(Windowed* c) {
    windowed_.erase(std::remove(windowed_.begin(), windowed_.end(), c), windowed_.end());
}

std::vector<Windowed*> Form::TabOrder() const {
    std::vector<Windowed*> order = windowed_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Windowed* a, const Windowed* b) { return a->tabIndex() < b->tabIndex(); });
    return order;
}

Windowed* Form::ControlOf(HWND h) const {
    // A combo box's edit part belongs to the combo box.
    for (; h && h != hwnd_; h = GetParent(h)) {
        for (Windowed* c : windowed_)
            if (c->hwnd() == h) return c;
    }
    return nullptr;
}

Windowed* Form::FocusedControl() const {
    const HWND f = GetFocus();
    return f && hwnd_ && IsChild(hwnd_, f) ? ControlOf(f) : nullptr;
}

bool Form::FocusNext(bool backwards) {
    std::vector<Windowed*> order = TabOrder();
    if (backwards) std::reverse(order.begin(), order.end());
    Windowed* current = FocusedControl();
    auto at = std::find(order.begin(), order.end(), current);
    const std::size_t n = order.size();
    std::size_t start = at == order.end() ? n - 1 : static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        Windowed* c = order[(start + step) % n];
        if (!c->CanTakeFocus()) continue;
        c->Focus();
        if (auto* t = dynamic_cast<TextBox*>(c)) t->SelectAll();  // as dialogs do: typing replaces
        return true;
    }
    return false;
}

bool Form::Navigate(const MSG& msg) {
    if (windowed_.empty() || !hwnd_) return false;
    const int vk = static_cast<int>(msg.wParam);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = msg.message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0;
    if (msg.message == WM_KEYDOWN && vk == VK_TAB && !ctrl && !alt) return FocusNext(GetKeyState(VK_SHIFT) < 0);
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the form's tab strip.
    if (msg.message == WM_KEYDOWN && vk == VK_TAB && ctrl && !alt) {
        for (Windowed* c : windowed_) {
            auto* tabs = dynamic_cast<TabStrip*>(c);
            if (!tabs || !tabs->hwnd() || !IsWindowVisible(tabs->hwnd()) || tabs->tabCount() == 0) continue;
            const int n = tabs->tabCount();
            tabs->Select((tabs->selected() + (GetKeyState(VK_SHIFT) < 0 ? n - 1 : 1)) % n);
            return true;
        }
        return false;
    }

    Windowed* focused = FocusedControl();
    if (msg.message == WM_KEYDOWN && !ctrl && (vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN)) {
        if (auto* option = dynamic_cast<OptionButton*>(focused)) {
            option->Step(vk == VK_LEFT || vk == VK_UP ? -1 : 1);
            return true;
        }
        return false;
    }

    return false;
}

// Mnemonics: Alt with the letter anywhere; the letter alone where it is not typed into
// something (text boxes, combo boxes and lists take letters themselves).
bool Form::Mnemonic(wchar_t typed, bool alt) {
    if (!hwnd_ || typed <= L' ') return false;
    const wchar_t letter = static_cast<wchar_t>(std::towupper(typed));
    if (!alt) {
        const HWND f = GetFocus();
        if (Within(f, hwnd_, L"Edit") || Within(f, hwnd_, L"ComboBox") || Within(f, hwnd_, L"ListBox")) return false;
    }
    for (Windowed* c : TabOrder()) {
        if (c->Mnemonic() != letter || !c->hwnd() || !IsWindowVisible(c->hwnd()) ||
            !IsWindowEnabled(c->hwnd()))
            continue;
        c->OnMnemonic();
        return true;
    }
    // A label's letter goes to the control it names.
    for (Control* c : controls_) {
        auto* label = dynamic_cast<Label*>(c);
        Windowed* target = label ? label->mnemonicTarget() : nullptr;
        if (!target || !label->visible() || Windowed::MnemonicOf(label->caption()) != letter ||
            !target->CanTakeFocus())
            continue;
        target->Focus();
        if (auto* t = dynamic_cast<TextBox*>(target)) t->SelectAll();
        return true;
    }
    // A push button the form made itself (an about box's OK) is pressed by its letter too.
    for (HWND h = GetWindow(hwnd_, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (ControlOf(h) || !IsClass(h, L"Button") || !IsWindowVisible(h) || !IsWindowEnabled(h) ||
            (GetWindowLongPtrW(h, GWL_STYLE) & 0x0F) > BS_DEFPUSHBUTTON)
            continue;
        wchar_t text[64];
        const int n = GetWindowTextW(h, text, 64);
        if (Windowed::MnemonicOf(std::wstring(text, n > 0 ? n : 0)) != letter) continue;
        SendMessageW(h, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void Form::CreateWindowedControls() {
    static const bool commonControls = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)commonControls;
    for (Windowed* c : TabOrder()) c->Create(hwnd_);
    // Frames and tab strips lie under the controls placed on them.
    for (Windowed* c : windowed_) {
        if (c->hwnd() && (dynamic_cast<Frame*>(c) || dynamic_cast<TabStrip*>(c)))
            SetWindowPos(c->hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

bool Form::DispatchControl(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND: {
        if (!lp) return false;
        Windowed* c = ControlOf(reinterpret_cast<HWND>(lp));
        if (!c) return false;
        if (auto* bar = dynamic_cast<ButtonBar*>(c))
            bar->Pressed(LOWORD(wp));
        else
            c->Command(HIWORD(wp));
        return false;  // the form's OnCommand sees it too
    }
    case WM_NOTIFY: {
        auto* n = reinterpret_cast<NMHDR*>(lp);
        if (n->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
            for (Windowed* c : windowed_) {
                if (c->TipFor(n->idFrom, tipText_)) {
                    info->lpszText = tipText_.data();
                    result = 0;
                    return true;
                }
            }
            return false;
        }
        Windowed* c = ControlOf(n->hwndFrom);
        return c && c->Notify(n, result);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (Windowed* c = lp ? ControlOf(reinterpret_cast<HWND>(lp)) : nullptr) {
            c->Scroll(LOWORD(wp));
            result = 0;
            return true;
        }
        return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Check boxes, option buttons and frames stand on the form's own colour.
        Windowed* c = ControlOf(reinterpret_cast<HWND>(lp));
        if (!c || !c->SeeThrough()) return false;
        if (!backBrush_) backBrush_.reset(CreateSolidBrush(style_.backColor));
        SetBkColor(reinterpret_cast<HDC>(wp), style_.backColor);
        result = reinterpret_cast<LRESULT>(backBrush_.get());
        return true;
    }
    case WM_ACTIVATE:
        if (windowed_.empty()) return false;
        if (LOWORD(wp) == WA_INACTIVE) {
            const HWND f = GetFocus();
            if (f && IsChild(hwnd_, f)) lastFocus_ = f;
            return false;
        }
        if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_) && IsWindowVisible(lastFocus_)) {
            SetFocus(lastFocus_);
            result = 0;
            return true;
        }
        return false;
    case WM_SETFOCUS:
        // The form itself has nothing to type into: the first control takes the focus.
        if (windowed_.empty()) return false;
        FocusNext(false);
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK Form::WindowProcForClass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* form = static_cast<Form*>(cs->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_DESTROY) {
        // Destroyed from outside (not through Unload): the controls let go of their windows.
        for (Windowed* c : form->windowed_) c->Destroy();
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (form->hwnd_ == hwnd) form->hwnd_ = nullptr;
        form->backBuffer_.Release();  // an unloaded form keeps no drawing buffer
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return Guarded<LRESULT>(0, [&] { return form->Dispatch(msg, wp, lp); });
}

LRESULT Form::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    const HWND self = hwnd_;
    if (LRESULT handled = 0; DispatchControl(msg, wp, lp, handled)) return handled;
    auto x = [&] { return ToTwips(GET_X_LPARAM(lp)); };
    auto y = [&] { return ToTwips(GET_Y_LPARAM(lp)); };
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        invalid_ = false;
        PaintScope ps(self);
        PaintWindow(ps.get());
        return 0;
    }
    case WM_SIZE:
        if (style_.normalOnly && (wp == SIZE_MINIMIZED || wp == SIZE_MAXIMIZED)) {
            ShowWindow(self, SW_RESTORE);  // the window state always snaps back to normal
            return 0;
        }
        OnResize();
        return 0;
    case WM_SYSCOMMAND:
        if (style_.normalOnly && ((wp & 0xFFF0) == SC_MINIMIZE || (wp & 0xFFF0) == SC_MAXIMIZE)) return 0;
        // No close box, no system close: Alt+F4 leaves the character and the balloon alone.
        if ((wp & 0xFFF0) == SC_CLOSE && !(style_.style & WS_SYSMENU)) return 0;
        break;
    case WM_CLOSE:
        Unload();
        return 0;
    case WM_DISPLAYCHANGE:
        RefreshScreenMetrics();
        break;
    case WM_TIMER: {
        auto it = timers_.find(wp);
        if (it != timers_.end()) it->second->Fire();
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg == WM_SYSKEYDOWN && wp == VK_F4) break;  // Alt+F4: the system's close
        if (!std::exchange(keySeen_, false) && OnKeyDown(static_cast<int>(wp), ShiftState())) return 0;
        if (msg == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_ESCAPE) && PressButton(wp, nullptr)) return 0;
        break;
    case WM_LBUTTONDOWN: OnMouseDown(1, ShiftState(), x(), y()); return 0;
    case WM_RBUTTONDOWN: OnMouseDown(2, ShiftState(), x(), y()); return 0;
    case WM_MBUTTONDOWN: OnMouseDown(4, ShiftState(), x(), y()); return 0;
    case WM_LBUTTONUP: OnMouseUp(1, ShiftState(), x(), y()); return 0;
    case WM_RBUTTONUP: OnMouseUp(2, ShiftState(), x(), y()); return 0;
    case WM_MBUTTONUP: OnMouseUp(4, ShiftState(), x(), y()); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(x(), y()); return 0;
    case WM_MOUSEMOVE: {
        const int buttons = ((wp & MK_LBUTTON) ? 1 : 0) | ((wp & MK_RBUTTON) ? 2 : 0) | ((wp & MK_MBUTTON) ? 4 : 0);
        OnMouseMove(buttons, ShiftState(), x(), y());
        return 0;
    }
    case WM_COMMAND:
        OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    default:
        break;
    }
    return HandleMessage(msg, wp, lp);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd_, msg, wp, lp); }

namespace {
PlacementAreaFn g_placementArea = nullptr;
}  // namespace

void SetPlacementArea(PlacementAreaFn area) { g_placementArea = area; }

void CenterForm(Form& form) {
    double l = 0, t = 0, r = 0, b = 0;
    if (g_placementArea && g_placementArea(l, t, r, b)) {
        // Centred in the area and kept inside it, as far as the form fits.
        double left = l + (r - l - form.Width()) / 2, top = t + (b - t - form.Height()) / 2;
        left = std::max(l, std::min(left, r - form.Width()));
        top = std::max(t, std::min(top, b - form.Height()));
        form.Move(left, top);
        return;
    }
    form.Move((ScreenWidth() - form.Width()) / 2, (ScreenHeight() - form.Height()) / 2);
}

namespace {
void Pump(MSG& msg) {
    Form* target = Form::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
    if (target && target->PreTranslate(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}
}  // namespace

void DoEvents() {
    MSG msg;
    // Handle what is queued now; messages posted meanwhile wait for the next round.
    for (int guard = 0; guard < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Pump(msg);
    }
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) Pump(msg);
    return static_cast<int>(msg.wParam);
}

}  // namespace kesomaru::ui
