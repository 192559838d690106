// A modal window driven from inside its own message loop, as a person acts on it: a thread
// timer runs one scripted step per tick while the window is up, and a second timer ends
// the window if the script never closes it, so a broken test fails instead of hanging.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace kesomaru {

struct ModalRun {
    int ran = 0;          // steps run
    bool gaveUp = false;  // the window had to be ended from outside
};

struct ModalOptions {
    int giveUpMs = 8000;
    bool onlyWhileVisible = false;   // steps wait while the window is hidden
    bool releaseModifiers = false;   // Ctrl, Shift and Alt let go before each step
    bool oneStepAtATime = false;     // a step that lets events run is not overtaken by the next
};

// Ctrl, Shift and Alt as not held, in the thread's keyboard state.
void ReleaseModifiers();

// Runs open, which shows a modal window and returns when it closes. Meanwhile every 40 ms
// step() is asked to run the next step (true when it ran one), and after giveUpMs end()
// is asked to end the window (true when there was one to end).
ModalRun RunModal(const std::function<void()>& open, const std::function<bool()>& step,
                  const std::function<bool()>& end, const ModalOptions& options);

// The same for a window found by find() while it is loaded: the steps get it one by one,
// and end is what ends it from outside (Unload, EndModal).
template <typename Form>
ModalRun RunModalSteps(Form* (*find)(), const std::vector<std::function<void(Form&)>>& steps,
                       const std::function<void()>& open, const std::function<void(Form&)>& end,
                       const ModalOptions& options = {}) {
    std::deque<std::function<void(Form&)>> queue(steps.begin(), steps.end());
    return RunModal(
        open,
        [&]() {
            Form* form = find();
            if (!form || (options.onlyWhileVisible && !form->visible())) return false;
            if (options.releaseModifiers) ReleaseModifiers();
            if (queue.empty()) return false;
            std::function<void(Form&)> next = std::move(queue.front());
            queue.pop_front();
            next(*form);
            return true;
        },
        [&]() {
            Form* form = find();
            if (form) end(*form);
            return form != nullptr;
        },
        options);
}

}  // namespace kesomaru
