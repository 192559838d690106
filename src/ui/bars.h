// Tab strips, image lists and button bars (toolbars with image buttons and tips).
#pragma once

#include "ui/picture.h"
#include "ui/windowed.h"

namespace kesomaru::ui {

// The tabs only: the pages are the form's own controls (frames, usually), shown by
// the form in onChange. Declare the strip before the pages' controls; it is kept
// below them so it never paints over a page.
class ImageList;

// The strip draws only its tabs and border: what the form paints (labels, images of
// the page) shows through its body.
class TabStrip : public Windowed {
public:
    TabStrip(Form& owner, double left, double top, double width, double height);
    ~TabStrip() override;
    // A tab with a caption, an image of the strip's image list (-1 none) and a tool tip.
    void AddTab(const std::wstring& caption, int image = -1, const std::wstring& tip = {});
    int tabCount() const { return static_cast<int>(tabs_.size()); }
    int selected() const;
    void Select(int index);  // raises onChange when it changes
    // The images of the tabs (not owned); null for none.
    void SetImageList(ImageList* images);
    void SetTabImage(int index, int image);
    int tabImage(int index) const;
    const std::wstring& tip(int index) const { return tabs_[static_cast<std::size_t>(index)].tip; }

    std::function<void()> onChange;
    std::function<void()> onFocus;  // the strip gained the keyboard focus

protected:
    Kind Describe() const override { return {WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS}; }
    void Created() override;
    void Destroying() override;
    bool Notify(NMHDR* n, LRESULT& result) override;

private:
    struct Tab {
        std::wstring caption;
        int image;
        std::wstring tip;
    };
    void InsertTab(std::size_t i) const;
    void MakeTips();
    static LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
    LRESULT Handle(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    std::vector<Tab> tabs_;
    int selected_ = 0;
    ImageList* images_ = nullptr;
    HWND tips_ = nullptr;  // owned by the strip's window, which destroys it
};

// Icons of one size for button bars and lists; owns its list.
class ImageList {
public:
    explicit ImageList(int size);
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;
    ~ImageList();
    // The picture's index, or -1. An icon keeps its mask; a bitmap goes in opaque.
    int Add(const Picture& p);
    int count() const;
    void Clear();  // every image goes; indices start at 0 again
    int size() const { return size_; }
    HIMAGELIST handle() const { return list_; }

private:
    int size_;
    HIMAGELIST list_;
};

// A bar of image buttons over an image list, each with a tool tip. Placed like any
// control (not glued to the form's top).
class ButtonBar : public Windowed {
public:
    ButtonBar(Form& owner, ImageList& images, double left, double top, double width, double height);
    // A button showing image `image` with a tip; returns its index.
    int AddButton(int image, const std::wstring& tip);
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    const std::wstring& tip(int index) const { return buttons_[static_cast<std::size_t>(index)].tip; }
    void SetButtonEnabled(int index, bool on);
    void Press(int index);  // as a click would
    // Grouped buttons stay down when pressed, one at a time. Before the form loads.
    void SetGrouped(bool on) { grouped_ = on; }
    // Puts a grouped button down (the others up) without raising onClick; -1 for none.
    void SetChecked(int index);
    int checked() const;
    void SetButtonImage(int index, int image);
    int buttonImage(int index) const { return buttons_[static_cast<std::size_t>(index)].image; }
    void Redraw() const;  // after the image list changed

    std::function<void(int)> onClick;  // the button's index

protected:
    Kind Describe() const override;
    void Created() override;
    bool TipFor(UINT_PTR id, std::wstring& text) const override;
    bool WantsFocus() const override { return false; }
    void Command(int) override {}

private:
    friend class Form;
    bool OwnsCommand(int id) const { return id >= firstId_ && id < firstId_ + buttonCount(); }
    void Pressed(int id);
    void AddToWindow(int index) const;
    struct Button {
        int image;
        std::wstring tip;
        bool enabled = true;
    };
    ImageList& images_;
    std::vector<Button> buttons_;
    int firstId_;
    bool grouped_ = false;
    int checked_ = -1;
};

}  // namespace kesomaru::ui
