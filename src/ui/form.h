// A top-level window of the program, described as in a form designer: geometry in
// twips, windowless controls painted in z-order, timers, key preview, default and
// cancel buttons, modal showing. The object is stored with its window at
// WM_NCCREATE; destroying the object destroys the window.
#pragma once

#include "ui/handles.h"
#include "ui/surface.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kesomaru::ui {

class Control;
class ControlSet;
class OptionGroup;
class Timer;
class Windowed;
struct ControlRow;
struct ControlSlot;

struct FormStyle {
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    COLORREF backColor = RGB(192, 192, 192);
    bool keyPreview = false;
    // The window class; forms of one class share it. Null gives the engine's own.
    const wchar_t* className = nullptr;
    // Minimized or maximized, the window goes back to its normal state at once.
    bool normalOnly = true;
    // Owned by a hidden window of its own, made at the first load and kept until the form
    // goes: an owned window gets no task bar button.
    bool hiddenOwner = false;
};

// The engine's own window class: every form without a class of its own, the character
// window too (a second start finds the running patrol by it).
extern const wchar_t kFormClass[];

// Results a dialog commonly hands back from ShowModal.
enum ModalResult : int { kCancel = 0, kOk = 1 };

class Form {
public:
    // The window procedure of every form class.
    static LRESULT CALLBACK WindowProcForClass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    explicit Form(FormStyle style);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    // Creates the window (hidden) and runs OnLoad; true when loaded. Loading twice does nothing.
    bool Load();
    // Runs OnQueryUnload and OnUnload, then destroys the window.
    void Unload();
    bool loaded() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }

    void Show();           // loads when needed
    // Hides the form; a modal form first gives the program's other windows back.
    void Hide();
    bool visible() const;
    // Shows the form modally: other windows of the program are disabled until it hides or
    // unloads. Returns the modal result the dialog set (kCancel unless set); the caller
    // then reads the fields the dialog copied out at OK.
    int ShowModal();
    bool modal() const { return modal_; }
    void SetModalResult(int result) { modalResult_ = result; }
    int modalResult() const { return modalResult_; }
    // Sets the result and hides the form, which ends ShowModal.
    void EndModal(int result);

    // Geometry of the whole window in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    double ScaleWidth() const;   // client area
    double ScaleHeight() const;
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    void SetLeft(double left);
    void SetTop(double top);
    void SetWidth(double width);
    void SetHeight(double height);

    void SetCaption(const std::wstring& caption);
    std::wstring Caption() const;
    void SetIcon(HICON icon);  // not owned
    void SetBackColor(COLORREF c);
    COLORREF backColor() const { return style_.backColor; }

    // Enter presses the default button, Escape the cancel button (child windows).
    void SetDefaultButton(HWND button) { defaultButton_ = button; }
    void SetCancelButton(HWND button) { cancelButton_ = button; }

    void Repaint();
    // Paints the windowless controls into dc (pixels, client coordinates).
    void PaintControls(HDC dc) const;

    // For the message loop: key preview first, then the keyboard interface of the form's
    // controls (Tab and Shift+Tab in tab order, arrows in an option group, & mnemonics with
    // Alt or, outside text boxes, alone), Enter and Escape to the default and cancel
    // buttons. Mnemonics are taken from the character messages, after the key-down went its
    // way, as the dialog manager does. Alt+F4 is the system's close and F4 in a combo box
    // the box's own: key preview does not see them. True when the message was used up; a
    // handler that throws ends there, and the message with it.
    bool PreTranslate(MSG& msg);
    static Form* FromHandle(HWND hwnd);

    // Builds the form's controls from its table (ui/control_table.h) and lays them out;
    // given: members of the form's own bound to their names, which the table lays out too.
    // Once, in the form's constructor.
    void Build(std::span<const ControlRow> rows, std::span<const ControlSlot> given = {});
    void Build(std::span<const ControlRow> rows, std::initializer_list<ControlSlot> given);
    // A control of the table by its name (and index in its array); defined in control_table.h.
    template <typename C>
    C& Get(const wchar_t* name, int index = -1) const;
    // The option group of that name (option buttons of one array, or of one group name).
    OptionGroup& Group(const wchar_t* name) const;
    const ControlSet& BuiltControls() const;

    // Controls and timers register themselves.
    void AddControl(Control* c);
    void RemoveControl(Control* c);
    void AddTimer(Timer* t);
    void RemoveTimer(Timer* t);
    int AddWindowed(Windowed* c);  // returns the control's tab index
    void RemoveWindowed(Windowed* c);
    // The windowed controls by tab index (ties in the order of declaration).
    std::vector<Windowed*> TabOrder() const;
    // The windowed control holding the keyboard focus, or null.
    Windowed* FocusedControl() const;
    // Moves the focus to the next (or previous) control Tab may stop at; false when none.
    bool FocusNext(bool backwards);

protected:
    virtual void OnLoad() {}
    virtual void OnQueryUnload() {}
    virtual void OnUnload() {}
    virtual void OnResize() {}
    // Key preview: the form sees keys before its controls. Return true to eat the key.
    virtual bool OnKeyDown(int /*vk*/, int /*shift*/) { return false; }
    virtual void OnMouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void OnMouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void OnDoubleClick(double /*x*/, double /*y*/) {}
    virtual void OnMouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void OnCommand(int /*id*/, int /*code*/, HWND /*control*/) {}
    // Everything else; the default gives DefWindowProc.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    virtual void Paint(HDC dc);

    HWND CreateChild(const wchar_t* cls, const std::wstring& text, DWORD style, double left, double top, double width,
                     double height, int id, DWORD exStyle = 0);

private:
    friend class UpdateScope;
    void BeginUpdate();
    void EndUpdate();
    bool TranslateKey(MSG& msg);
    bool Mnemonic(wchar_t letter, bool alt);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    bool DispatchControl(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    bool Navigate(const MSG& msg);
    bool PressButton(WPARAM key, HWND focus);
    Windowed* ControlOf(HWND h) const;
    void CreateWindowedControls();
    void ReleaseOwners();
    RECT PixelRect() const;

    FormStyle style_;
    HWND hwnd_ = nullptr;
    HWND hiddenOwner_ = nullptr;  // FormStyle::hiddenOwner
    std::wstring caption_;
    HICON icon_ = nullptr;
    RECT pending_{0, 0, 0, 0};  // pixels, kept while the window does not exist
    std::vector<Control*> controls_;
    std::map<UINT_PTR, Timer*> timers_;
    UINT_PTR nextTimerId_ = 1;
    HWND defaultButton_ = nullptr;
    HWND cancelButton_ = nullptr;
    bool modal_ = false;
    int modalResult_ = kCancel;
    std::vector<HWND> disabledOwners_;  // what ShowModal disabled, given back before the form hides
    HWND previousActive_ = nullptr;     // activated again when a modal form ends
    std::vector<Windowed*> windowed_;
    int nextTabIndex_ = 0;
    HWND lastFocus_ = nullptr;  // the control that had the focus when the form went inactive
    bool keySeen_ = false;      // the form's own key was already given to OnKeyDown
    Brush backBrush_;
    std::wstring tipText_;  // a tool tip's text, kept while the tip shows it
    bool invalid_ = false;  // a repaint is already asked for
    int updating_ = 0;
    bool dirty_ = false;    // changed while updating
    void PaintWindow(HDC target);
    Surface backBuffer_;
    bool unloading_ = false;
    // Last: the built controls leave the form while the rest of it still stands.
    std::unique_ptr<ControlSet> built_;

    friend class Timer;
};

// While one lives, changes only mark the form; when the last one ends, the form is painted
// straight onto the window once. A tick that moves several controls then costs the system
// one paint, and a tick that throws half-way still ends the update.
class UpdateScope {
public:
    explicit UpdateScope(Form& form) : form_(form) { form_.BeginUpdate(); }
    ~UpdateScope();
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    Form& form_;
};

// Centres a form on the screen (twips, no rounding).
void CenterForm(Form& form);
// Where CenterForm centres, in twips (a monitor's work area, say); the function says
// false to leave it to the primary screen. Null: always the primary screen.
using PlacementAreaFn = bool (*)(double& left, double& top, double& right, double& bottom);
void SetPlacementArea(PlacementAreaFn area);

// Lets pending window events run once (messages already queued are handled, then it returns).
void DoEvents();
// The program's message loop: runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace kesomaru::ui
