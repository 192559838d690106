// The help viewer: a modeless window with the topic list on the left and the
// topic's text on the right. One viewer at a time; opening again switches its topic.
// A form of the engine: the object lives for the program, its window comes and goes.
#include "dialogs/help_viewer.h"

#include "dialogs/help_file.h"
#include "ui/buttons.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/screen.h"
#include "ui/text_box.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kesomaru {

namespace {

constexpr wchar_t kCaption[] = L"Kesomaru ヘルプ";
const ui::FontSpec kTextFont{L"MS UI Gothic", 9};
const ui::FontSpec kTitleFont{L"MS UI Gothic", 12, true};

// Twips (15 to a pixel at 96 dpi).
constexpr double kWidth = 10500, kHeight = 7500, kMinWidth = 6300, kMinHeight = 4500;
constexpr double kMargin = 120, kListWidth = 2850, kButtonHeight = 390, kGap = 90, kTitleHeight = 450, kTextMargin = 90;
constexpr double kRightX = kMargin + kListWidth + kMargin;  // the title and the text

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

using K = ui::ControlKind;

// The viewer's controls, in twips in its client area. Their places stay; the list's and
// the text's heights and the title's and the text's widths follow the window (OnResize).
const ui::ControlRow kHelpTable[] = {
    // name        kind              frame    index left     top                             width       height             caption  font         tab
    {L"Contents",  K::CommandButton, nullptr, -1,   kMargin, kMargin,                        kListWidth, kButtonHeight,     L"目次", &kTextFont,  2},
    {L"TopicList", K::ListBox,       nullptr, -1,   kMargin, kMargin + kButtonHeight + kGap, kListWidth, 0,                 nullptr, &kTextFont,  0},
    {L"Text",      K::TextBox,       nullptr, -1,   kRightX, kMargin + kTitleHeight + kGap,  0,          0,                 nullptr, &kTextFont,  1},
    {L"Title",     K::Label,         nullptr, -1,   kRightX, kMargin + 60,                   0,          kTitleHeight - 60, nullptr, &kTitleFont, -1},
};

class HelpViewer : public ui::Form {
public:
    HelpViewer()
        : ui::Form(ui::FormStyle{WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_APPWINDOW, GetSysColor(COLOR_BTNFACE),
                                 true, L"KesomaruHelp", false}) {
        SetCaption(kCaption);
        // The list first in the tab order: the window opens with the focus there, and Tab
        // goes on to the text.
        Build(kHelpTable);
        Text().SetMultiLine(true);
        Text().SetReadOnly(true);
        Title().SetTransparent(true);
        Title().SetWordWrap(false);
        Contents().onClick = [this] {
            if (!topics_.empty()) ShowTopic(TopicIndexFor(topics_, 0));
        };
        TopicList().onClick = [this] {
            if (TopicList().listIndex() >= 0) ShowTopic(static_cast<std::size_t>(TopicList().listIndex()));
        };
    }

    void ShowFile(const std::wstring& helpFile, int context);

protected:
    void OnLoad() override {
        // The program's badge; a shared resource icon needs no destroying. The tests have it too.
        SetIcon(static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED)));
        const int margin = ui::ToPixels(kTextMargin);
        SendMessageW(Text().hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
        OnResize();
    }
    void OnResize() override;
    bool OnKeyDown(int vk, int) override {
        if (vk != VK_ESCAPE) return false;
        Unload();  // the object stays for the next opening
        return true;
    }
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void ShowTopic(std::size_t index);
    void ShowMessage(const std::wstring& text);

    ui::CommandButton& Contents() const { return Get<ui::CommandButton>(L"Contents"); }
    ui::ListBox& TopicList() const { return Get<ui::ListBox>(L"TopicList"); }
    ui::TextBox& Text() const { return Get<ui::TextBox>(L"Text"); }
    ui::Label& Title() const { return Get<ui::Label>(L"Title"); }
    std::vector<HelpTopic> topics_;
};

void HelpViewer::OnResize() {
    const double w = ScaleWidth(), h = ScaleHeight();
    const double bottom = std::max(h - kMargin, kMargin + kButtonHeight + kGap);
    // Each keeps its place from the table; the list and the text reach down to the bottom
    // margin, the title and the text across to the right one.
    ui::ListBox& list = TopicList();
    list.Move(list.left(), list.top(), list.width(), std::max(0.0, bottom - list.top()));
    ui::TextBox& text = Text();
    const double rightW = std::max(w - kMargin - text.left(), 0.0);
    ui::Label& title = Title();
    title.Move(title.left(), title.top(), rightW, title.height());
    text.Move(text.left(), text.top(), rightW, std::max(0.0, bottom - text.top()));
    Repaint();
}

void HelpViewer::ShowFile(const std::wstring& helpFile, int context) {
    LoadedHelp help = LoadHelpFile(helpFile);
    topics_ = std::move(help.topics);
    TopicList().Clear();
    for (const HelpTopic& t : topics_) TopicList().AddItem(t.title);
    TopicList().SetEnabled(!topics_.empty());
    Contents().SetEnabled(FindTopic(topics_, 0) != nullptr);
    if (topics_.empty())
        ShowMessage(HelpLoadMessage(help.status, helpFile));
    else
        ShowTopic(TopicIndexFor(topics_, context));
}

void HelpViewer::ShowTopic(std::size_t index) {
    if (index >= topics_.size()) return;
    const HelpTopic& topic = topics_[index];
    SetCaption(std::wstring(kCaption) + L" - " + topic.title);
    Title().SetCaption(topic.title);
    Text().SetText(ForEdit(topic.body));
    if (TopicList().listIndex() != static_cast<int>(index)) SendMessageW(TopicList().hwnd(), LB_SETCURSEL, index, 0);
}

void HelpViewer::ShowMessage(const std::wstring& text) {
    SetCaption(kCaption);
    Title().SetCaption(L"");
    Text().SetText(text);
}

LRESULT HelpViewer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMinTrackSize = {ui::ToPixels(kMinWidth), ui::ToPixels(kMinHeight)};
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        // A read-only edit would be grey; the text reads better on the window colour.
        if (reinterpret_cast<HWND>(lp) == Text().hwnd()) {
            const HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    default:
        break;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}

// Kept for the program's life; its window is made again at each opening after a close.
std::unique_ptr<HelpViewer> g_viewer;

}  // namespace

void OpenHelpViewer(HWND owner, const std::wstring& helpFile, int context) {
    if (!g_viewer) g_viewer = std::make_unique<HelpViewer>();
    HelpViewer& viewer = *g_viewer;
    if (!viewer.loaded()) {
        // Centred on the screen the owner is on. No owner window of ours: the help
        // stays open when the dialog that asked for it closes.
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &mi)) work = mi.rcWork;
        const double workW = ui::ToTwips(work.right - work.left), workH = ui::ToTwips(work.bottom - work.top);
        viewer.Move(ui::ToTwips(work.left) + std::max(0.0, (workW - kWidth) / 2),
                    ui::ToTwips(work.top) + std::max(0.0, (workH - kHeight) / 2), kWidth, kHeight);
        if (!viewer.Load()) return;
    }
    viewer.ShowFile(helpFile, context);
    if (IsIconic(viewer.hwnd())) ShowWindow(viewer.hwnd(), SW_RESTORE);
    viewer.Show();
    SetForegroundWindow(viewer.hwnd());
}

HWND HelpViewerWindow() { return g_viewer && g_viewer->loaded() ? g_viewer->hwnd() : nullptr; }

void CloseHelpViewer() {
    if (g_viewer) g_viewer->Unload();
}

}  // namespace kesomaru
