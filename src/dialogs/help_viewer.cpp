// The help viewer: a modeless window with the topic list on the left and the
// topic's text on the right. One viewer at a time; opening again switches its topic.
#include "dialogs/help_viewer.h"

#include "dialogs/help_file.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace kesomaru {

namespace {

constexpr wchar_t kClassName[] = L"KesomaruHelp";
constexpr wchar_t kCaption[] = L"Kesomaru ヘルプ";
constexpr wchar_t kFontFace[] = L"MS UI Gothic";
constexpr int kTextPoints = 9;
constexpr int kTitlePoints = 12;

enum : int { kIdContents = 101, kIdTopics, kIdTitle, kIdText };

// Sizes at 96 dpi, scaled to the screen.
constexpr int kWidth = 700, kHeight = 500, kMinWidth = 420, kMinHeight = 300;
constexpr int kMargin = 8, kListWidth = 190, kButtonHeight = 26, kGap = 6, kTextMargin = 6;

struct FontDeleter {
    void operator()(HFONT f) const { DeleteObject(f); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ~ScreenDc() {
        if (dc) ReleaseDC(nullptr, dc);
    }
    ScreenDc() = default;
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
};

int ScreenDpi() {
    ScreenDc screen;
    const int dpi = screen.dc ? GetDeviceCaps(screen.dc, LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

UniqueFont MakeFont(int points, int dpi, int weight) {
    return UniqueFont(CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  kFontFace));
}

// The edit control wants CR LF between lines.
std::wstring ForEdit(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

class HelpViewer {
public:
    HelpViewer() = default;
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    HWND hwnd = nullptr;

    bool Create(HWND owner);
    void Load(const std::wstring& helpFile, int context);
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void CreateChildren();
    void Layout();
    void ShowTopic(std::size_t index);
    void ShowMessage(const std::wstring& text);
    int Px(int at96) const { return MulDiv(at96, dpi_, 96); }
    static LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);

    int dpi_ = 96;
    UniqueFont textFont_, titleFont_;
    HWND contents_ = nullptr, topicList_ = nullptr, title_ = nullptr, text_ = nullptr;
    std::vector<HelpTopic> topics_;
};

// Owned here; freed when its window receives WM_NCDESTROY.
std::unique_ptr<HelpViewer> g_viewer;

bool RegisterViewerClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HelpViewer::WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // The program's badge; shared resource icons need no destroying. The tests have none.
    wc.hIcon = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

bool HelpViewer::Create(HWND owner) {
    dpi_ = ScreenDpi();
    const int width = Px(kWidth), height = Px(kHeight);
    // Centred on the screen the owner is on. No owner window of ours: the help
    // stays open when the dialog that asked for it closes.
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &mi)) work = mi.rcWork;
    const int x = work.left + std::max(0L, (work.right - work.left - width) / 2);
    const int y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
    return CreateWindowExW(WS_EX_APPWINDOW, kClassName, kCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width,
                           height, nullptr, nullptr, GetModuleHandleW(nullptr), this) != nullptr;
}

void HelpViewer::CreateChildren() {
    textFont_ = MakeFont(kTextPoints, dpi_, FW_NORMAL);
    titleFont_ = MakeFont(kTitlePoints, dpi_, FW_BOLD);
    const HINSTANCE inst = GetModuleHandleW(nullptr);
    auto child = [&](DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int id, HFONT font) {
        HWND h = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
        if (h) {
            SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            SetWindowSubclass(h, ChildProc, 0, 0);
        }
        return h;
    };
    contents_ = child(0, WC_BUTTONW, L"目次", WS_TABSTOP | BS_PUSHBUTTON, kIdContents, textFont_.get());
    topicList_ = child(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                       WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kIdTopics, textFont_.get());
    title_ = child(0, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS | SS_CENTERIMAGE, kIdTitle,
                   titleFont_.get());
    text_ = child(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                  WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, kIdText, textFont_.get());
    if (text_) SendMessageW(text_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(Px(kTextMargin), Px(kTextMargin)));
    Layout();
}

void HelpViewer::Layout() {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const int m = Px(kMargin), gap = Px(kGap), listW = Px(kListWidth), buttonH = Px(kButtonHeight);
    const int titleH = Px(30);
    const int bottom = std::max<int>(rc.bottom - m, m + buttonH + gap);
    const int rightX = m + listW + m;
    const int rightW = std::max<int>(rc.right - m - rightX, 0);
    HDWP dwp = BeginDeferWindowPos(4);
    auto place = [&](HWND h, int x, int y, int w, int hgt) {
        if (dwp && h) dwp = DeferWindowPos(dwp, h, nullptr, x, y, w, std::max(hgt, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(contents_, m, m, listW, buttonH);
    place(topicList_, m, m + buttonH + gap, listW, bottom - (m + buttonH + gap));
    place(title_, rightX, m, rightW, titleH);
    place(text_, rightX, m + titleH + gap, rightW, bottom - (m + titleH + gap));
    if (dwp) EndDeferWindowPos(dwp);
}

void HelpViewer::Load(const std::wstring& helpFile, int context) {
    LoadedHelp help = LoadHelpFile(helpFile);
    topics_ = std::move(help.topics);
    SendMessageW(topicList_, LB_RESETCONTENT, 0, 0);
    for (const HelpTopic& t : topics_) SendMessageW(topicList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.title.c_str()));
    EnableWindow(topicList_, !topics_.empty());
    EnableWindow(contents_, FindTopic(topics_, 0) != nullptr);
    if (topics_.empty())
        ShowMessage(HelpLoadMessage(help.status, helpFile));
    else
        ShowTopic(TopicIndexFor(topics_, context));
}

void HelpViewer::ShowTopic(std::size_t index) {
    if (index >= topics_.size()) return;
    const HelpTopic& topic = topics_[index];
    SetWindowTextW(hwnd, (std::wstring(kCaption) + L" - " + topic.title).c_str());
    SetWindowTextW(title_, topic.title.c_str());
    SetWindowTextW(text_, ForEdit(topic.body).c_str());
    SendMessageW(topicList_, LB_SETCURSEL, index, 0);
}

void HelpViewer::ShowMessage(const std::wstring& text) {
    SetWindowTextW(hwnd, kCaption);
    SetWindowTextW(title_, L"");
    SetWindowTextW(text_, text.c_str());
}

LRESULT HelpViewer::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        CreateChildren();
        return 0;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMinTrackSize = {Px(kMinWidth), Px(kMinHeight)};
        return 0;
    }
    case WM_SETFOCUS:
        SetFocus(topicList_);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kIdContents && HIWORD(wp) == BN_CLICKED && !topics_.empty()) {
            ShowTopic(TopicIndexFor(topics_, 0));
            return 0;
        }
        if (LOWORD(wp) == kIdTopics && HIWORD(wp) == LBN_SELCHANGE) {
            const LRESULT sel = SendMessageW(topicList_, LB_GETCURSEL, 0, 0);
            if (sel != LB_ERR) ShowTopic(static_cast<std::size_t>(sel));
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        // A read-only edit would be grey; the text reads better on the window colour.
        if (reinterpret_cast<HWND>(lp) == text_) {
            const HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_DESTROY:
        for (HWND h : {contents_, topicList_, title_, text_})
            if (h) RemoveWindowSubclass(h, ChildProc, 0);
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The host's message loops have no dialog manager for this window, so the
// children move the focus with Tab themselves, and Escape closes the viewer.
LRESULT CALLBACK HelpViewer::ChildProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_KEYDOWN && (wp == VK_TAB || wp == VK_ESCAPE)) {
        HWND parent = GetParent(h);
        if (wp == VK_ESCAPE) {
            DestroyWindow(parent);
        } else {
            const bool back = GetKeyState(VK_SHIFT) < 0;
            HWND next = GetNextDlgTabItem(parent, h, back);
            if (next) SetFocus(next);
        }
        return 0;
    }
    if (msg == WM_GETDLGCODE && (wp == VK_TAB || wp == VK_ESCAPE)) return DLGC_WANTALLKEYS;
    if (msg == WM_CHAR && (wp == L'\t' || wp == 27)) return 0;  // no beep, no tab typed
    return DefSubclassProc(h, msg, wp, lp);
}

LRESULT CALLBACK HelpViewer::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<HelpViewer*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<HelpViewer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The children are gone by now, so the fonts they used can go too.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (g_viewer.get() == self) g_viewer.reset();
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return self->Handle(msg, wp, lp);
}

}  // namespace

void OpenHelpViewer(HWND owner, const std::wstring& helpFile, int context) {
    if (!g_viewer) {
        if (!RegisterViewerClass()) return;
        g_viewer = std::make_unique<HelpViewer>();
        HelpViewer* created = g_viewer.get();
        if (!created->Create(owner)) {
            if (g_viewer.get() == created) g_viewer.reset();
            return;
        }
    }
    HelpViewer& viewer = *g_viewer;
    viewer.Load(helpFile, context);
    if (IsIconic(viewer.hwnd)) ShowWindow(viewer.hwnd, SW_RESTORE);
    ShowWindow(viewer.hwnd, SW_SHOW);
    SetForegroundWindow(viewer.hwnd);
}

HWND HelpViewerWindow() { return g_viewer ? g_viewer->hwnd : nullptr; }

void CloseHelpViewer() {
    if (g_viewer && g_viewer->hwnd) DestroyWindow(g_viewer->hwnd);
}

}  // namespace kesomaru
