// What the member says: the balloon shows it, and the balloon is built above the
// character code, so the character reaches it through this interface, which the program
// installs at start-up. Until one is installed the member says nothing.
#pragma once

#include <string>

namespace kesomaru {

class Speech {
public:
    virtual ~Speech() = default;
    // The show-or-close toggle: closed, it opens with the member's greeting; up, it closes.
    virtual void Toggle() = 0;
    // Closes the balloon when it is up (commands do so before they show their own text).
    virtual void CloseIfUp() = 0;
    // Says a line as the chatter does (a balloon that is up takes it instead of closing),
    // without taking the keyboard from the program in front.
    virtual void Say(const std::wstring& text) = 0;
    // The text the balloon shows next, without showing it.
    virtual void SetText(const std::wstring& text) = 0;
    // The walk tick while the member talks.
    virtual void TalkingTick() = 0;
};

// nullptr: the silent one again.
void InstallSpeech(Speech* speech);
Speech& speech();

}  // namespace kesomaru
