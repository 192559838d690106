// Something that arrives while a handler lets window events run: a message posted to a
// small window of its own, whose handling runs the action. Post it, then call the handler.
#pragma once

#include "ui/form.h"

#include <functional>
#include <utility>

namespace kesomaru {

class PostedEvent : public ui::Form {
public:
    explicit PostedEvent(std::function<void()> action) : ui::Form(ui::FormStyle{}), action_(std::move(action)) {
        Load();
    }
    void Post() { PostMessageW(hwnd(), kMessage, 0, 0); }
    int runs = 0;  // how often it was handled

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg != kMessage) return ui::Form::HandleMessage(msg, wp, lp);
        ++runs;
        if (action_) action_();
        return 0;
    }

private:
    static constexpr UINT kMessage = WM_APP + 0x2E;
    std::function<void()> action_;
};

}  // namespace kesomaru
