#include "app/commands.h"
#include "app/patrol_window.h"
#include "core/state.h"
#include "dialogs/about_box.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"

#include <gtest/gtest.h>

namespace kesomaru {
namespace {

struct SeenInBox {
    bool acted = false;
    std::int16_t talkMode = -5;
    bool balloonVisible = true;
    std::int16_t dialogOpen = 0;
};
SeenInBox* g_seen = nullptr;

void CALLBACK LookAndClose(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TovuriA* box = AboutBoxForm();
    if (!box || !g_seen) return;
    g_seen->acted = true;
    g_seen->talkMode = TalkMode;
    g_seen->balloonVisible = BalloonWindow().visible();
    g_seen->dialogOpen = DialogOpen;
    box->Unload();
}

TEST(Commands, TheAboutBoxClosesTheBalloonFirst) {
    TestHost host;
    ResetStore();
    ResetState();
    TovuriC& c = CreatePatrolWindow();
    ASSERT_TRUE(c.Load());
    c.Timer1.SetEnabled(false);
    ShowBalloon(L"こんにちは");
    ASSERT_EQ(TalkMode, 1);

    SeenInBox seen;
    g_seen = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, &LookAndClose);
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, &LookAndClose);
    ShowAboutCommand();
    KillTimer(nullptr, timer);
    KillTimer(nullptr, guard);
    g_seen = nullptr;

    EXPECT_TRUE(seen.acted);
    EXPECT_EQ(seen.talkMode, 0);
    EXPECT_FALSE(seen.balloonVisible);
    EXPECT_EQ(seen.dialogOpen, kTrue);
    EXPECT_EQ(DialogOpen, kFalse);
    EXPECT_EQ(AboutBoxForm(), nullptr);
    c.Unload();
    DestroyCharacterWindow();
}

}  // namespace
}  // namespace kesomaru
