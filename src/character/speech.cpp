/*
 * Keeps the current speech object, at first one that does nothing, so callers need no null test.
 */
#include "character/speech.h"

namespace kesomaru {

namespace {

class Silent final : public Speech {
public:
    void Toggle() override {}
    void CloseIfUp() override {}
    void Say(const std::wstring&) override {}
    void SetText(const std::wstring&) override {}
    void TalkingTick() override {}
};

Silent g_silent;
Speech* g_speech = &g_silent;

}  // namespace

// The object is not owned; install nullptr before destroying it.
void InstallSpeech(Speech* s) { g_speech = s ? s : &g_silent; }

Speech& speech() { return *g_speech; }

}  // namespace kesomaru
