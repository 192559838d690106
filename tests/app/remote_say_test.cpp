/*
 * Checks both ends of the remote commands: reading /say and /quit from a command line, and taking
 * them as WM_COPYDATA in the running patrol. The data is first validated by kind, size and
 * terminator. An accepted request is answered with TRUE at once but carried out later, when the
 * posted kRemoteArrived message is dispatched. A line that arrives while a dialog or full-screen
 * program holds the member waits until ShowWaitingLine is called after the hold. The fixture's
 * Send and RunPosted keep those two stages apart, so tests can look at the state between them.
 */
#include "app/remote_say.h"

#include "app/clock_tick.h"
#include "app/patrol_window.h"
#include "character/character_window.h"
#include "character/patrol_state.h"
#include "core/dialog_open.h"
#include "core/settings.h"
#include "core/state.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

TEST(RemoteCommandLine, SayAndQuitInAnyCaseEverythingElseIsLeftToStartUp) {
    struct Case { std::wstring line; RemoteKind kind; std::wstring text; };
    // Quoting works as for ordinary program arguments: \" gives a plain quote, a doubled quote
    // inside quotes gives one, and a backslash is literal unless a quote follows. So "C:\dir\\"
    // ends in a single backslash. An empty quoted text still counts as given, while /say with only
    // blanks after it is no request.
    const Case cases[] = {
        {L"/say hello", RemoteKind::Say, L"hello"},
        {L"/SAY Build  done", RemoteKind::Say, L"Build done"},          // words joined by one space
        {L"  /Say \"Build  done\"  ", RemoteKind::Say, L"Build  done"},  // quotes keep the spaces
        {L"\"/say\" x", RemoteKind::Say, L"x"},
        {L"/say \"a \"\"quoted\"\" word\"", RemoteKind::Say, L"a \"quoted\" word"},
        {L"/say \\\"x\\\" C:\\dir\\ \"C:\\dir\\\\\"", RemoteKind::Say, L"\"x\" C:\\dir\\ C:\\dir\\"},
        {L"/say \"\"", RemoteKind::Say, L""},                            // an empty text as given
        {L"/say ビルド完了 & %PATH% <b>", RemoteKind::Say, L"ビルド完了 & %PATH% <b>"},
        {L"/say\t\"tab\tin\"", RemoteKind::Say, L"tab\tin"},
        {L"/quit", RemoteKind::Quit, L""},
        {L" /QUIT ", RemoteKind::Quit, L""},
        {L"/quit now", RemoteKind::None, L""},
        {L"/say", RemoteKind::None, L""},
        {L"/say   ", RemoteKind::None, L""},
        {L"/sayhello", RemoteKind::None, L""},
        {L"-say x", RemoteKind::None, L""},
        {L"say x", RemoteKind::None, L""},
        {L"/ｓａｙ x", RemoteKind::None, L""},  // full-width letters are no switch
        {L"mizel", RemoteKind::None, L""},
        {L"", RemoteKind::None, L""},
    };
    for (const Case& c : cases) {
        const RemoteRequest r = ParseRemoteCommandLine(c.line);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        // Compared for the refused lines too: a request of kind None must carry no text.
        EXPECT_EQ(r.text, c.text) << c.line;
    }
}

// The limit of 1000 counts UTF-16 units, not characters. With 999 letters the penguin would take
// units 1000 and 1001, so it is dropped and 999 remain; with 998 it just fits and only the b after
// it goes.
TEST(RemoteCommandLine, ALongTextIsCutAtACharacterBoundary) {
    const std::wstring penguin = L"\U0001F427";  // two UTF-16 units
    struct Case { std::wstring text; std::wstring said; };
    const Case cases[] = {
        {std::wstring(1000, L'あ'), std::wstring(1000, L'あ')},
        {std::wstring(1001, L'あ'), std::wstring(1000, L'あ')},
        // The pair that would be cut in two goes whole.
        {std::wstring(999, L'a') + penguin, std::wstring(999, L'a')},
        {std::wstring(998, L'a') + penguin + L"b", std::wstring(998, L'a') + penguin},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRemoteCommandLine(L"/say " + c.text).text, c.said) << c.text.size();
}

TEST(RemoteData, OnlyTheDocumentedFormIsTaken) {
    // As an array its size includes the terminating zero: three units, 6 bytes. The odd-size case
    // passes 5 of them.
    const wchar_t hello[] = L"hi";
    const wchar_t inner[] = L"h\0i";
    // Built from single characters so that no terminating zero is added; the size passed is 4
    // bytes.
    const wchar_t unended[] = {L'h', L'i'};
    // The limit leaves out the terminating zero, so the longest accepted data is one unit longer
    // than kMaxSayLength.
    const std::wstring longest(kMaxSayLength, L'x'), tooLong(kMaxSayLength + 1, L'x');
    struct Case { const char* what; ULONG_PTR kind; const void* data; DWORD bytes; bool taken; };
    const Case cases[] = {
        {"a text", kSayData, hello, sizeof hello, true},
        {"the longest text", kSayData, longest.c_str(), static_cast<DWORD>((longest.size() + 1) * 2), true},
        {"a text too long", kSayData, tooLong.c_str(), static_cast<DWORD>((tooLong.size() + 1) * 2), false},
        {"no terminating zero", kSayData, unended, sizeof unended, false},
        {"a zero inside", kSayData, inner, sizeof inner, false},
        {"an odd size", kSayData, hello, sizeof hello - 1, false},
        {"no data", kSayData, nullptr, 0, false},
        {"a size without data", kSayData, nullptr, 6, false},
        {"another kind", 1, hello, sizeof hello, false},
        {"quit", kQuitData, nullptr, 0, true},
        {"quit with data", kQuitData, hello, sizeof hello, false},
    };
    for (const Case& c : cases) {
        RemoteRequest r;
        EXPECT_EQ(ReadRemoteData(c.kind, c.data, c.bytes, r), c.taken) << c.what;
        // The data is read as a zero-terminated string here, which is valid only for accepted
        // texts: the unended one would be read past its end.
        if (c.taken && c.kind == kSayData) {
            EXPECT_EQ(r.text, std::wstring(static_cast<const wchar_t*>(c.data))) << c.what;
        }
    }
}

// The running patrol's side, with its real character window.
class RemoteSay : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetState();
        // The waiting line outlives the fixture, so it is dropped both before and after each test.
        ForgetWaitingLine();
        DropQuitMessages();
        host_.SetNow(2026, 12, 16, 12, 0, 0);
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        // The patrol's own chatter is off, so that a line seen in the balloon is the one that was
        // sent.
        RandomMessage = 0;
    }
    void TearDown() override {
        if (c_ && c_->loaded()) c_->Unload();
        DestroyCharacterWindow();
        DropQuitMessages();
        ForgetWaitingLine();
    }
    // Sends as another program would and returns the window's answer. The byte count includes the
    // terminating zero, so "one" goes as 8 bytes; a null text sends no data at all. The text need
    // only live through the call, because SendMessageW waits for the answer.
    LRESULT Send(ULONG_PTR kind, const std::wstring* text) {
        COPYDATASTRUCT cds{kind, 0, nullptr};
        if (text) {
            cds.cbData = static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t));
            cds.lpData = const_cast<wchar_t*>(text->c_str());
        }
        return SendMessageW(c_->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }
    // What the message loop would dispatch next.
    void RunPosted() {
        MSG m;
        // The loaded check comes first because a quit request unloads the window while its message
        // is dispatched. Another PeekMessageW would then use a dead handle, and could take the
        // quit message that the test still has to find, since WM_QUIT passes the message filter.
        while (c_->loaded() && PeekMessageW(&m, c_->hwnd(), kRemoteArrived, kRemoteArrived, PM_REMOVE))
            DispatchMessageW(&m);
    }
    std::wstring Said() const { return BalloonWindow().TOVURIF_MSG.caption(); }
    TestHost host_;
    TovuriC* c_ = nullptr;
};

TEST_F(RemoteSay, ALineIsSaidFromTheQueueNotInsideTheSendersCall) {
    const std::wstring line = L"ビルド完了 & 100% \"ok\"";
    ShowBalloon(L"こんにちは");  // a balloon that is up takes the line instead of closing
    Members[CharaNo].Soundfile = L"C:\\m.wav";
    host_.playableWaves[L"C:\\m.wav"] = true;
    // Cleared after the balloon above, so that only sounds from the sent line are counted.
    host_.played.clear();
    EXPECT_EQ(Send(kSayData, &line), TRUE);
    // Accepted but not yet said: the sender has its answer while the old line still stands.
    EXPECT_EQ(Said(), L"こんにちは");
    RunPosted();
    EXPECT_EQ(TalkMode, 1);
    EXPECT_EQ(Said(), line);
    EXPECT_TRUE(BalloonWindow().visible());
    EXPECT_NE(GetActiveWindow(), BalloonWindow().hwnd());  // the keyboard stays where it was
    EXPECT_EQ(host_.played, std::vector<std::wstring>{L"C:\\m.wav"});  // the member's sound, as for a chatter line
    EXPECT_TRUE(host_.boxes.empty());
    // The chatter waits its whole interval from here.
    host_.SetNow(2026, 12, 16, 12, 0, 30);
    RandomMessage = kTrue;
    ClockTick();
    EXPECT_EQ(Said(), line);
}

TEST_F(RemoteSay, WhileADialogOrAFullScreenProgramHoldsTheMemberTheLatestLineWaits) {
    const std::wstring first = L"one", latest = L"two";
    for (int holder = 0; holder < 2; ++holder) {
        SCOPED_TRACE(holder == 0 ? "dialog" : "full screen");
        ForgetWaitingLine();
        // The first round leaves its line up. Calling ShowBalloon without a text while a balloon
        // is up closes it, so that the second round also starts with TalkMode 0.
        if (TalkMode == 1) ShowBalloon();
        {
            // Filled only in the dialog round. The guard ends with this block, which lifts the
            // hold before the next ShowWaitingLine.
            std::optional<DialogOpenGuard> dialog;
            if (holder == 0) dialog.emplace();
            else FullScreenQuiet = 1;
            EXPECT_EQ(Send(kSayData, &first), TRUE);
            EXPECT_EQ(Send(kSayData, &latest), TRUE);
            RunPosted();
            // Called during the hold on purpose: it must neither show the line nor lose it.
            ShowWaitingLine();
            EXPECT_EQ(TalkMode, 0);
            EXPECT_TRUE(HasWaitingLine());
        }
        FullScreenQuiet = 0;
        ShowWaitingLine();  // the clock tick once the hold has ended
        EXPECT_EQ(TalkMode, 1);
        // There is one place for a waiting line, so the second replaced the first, which is not
        // said at all.
        EXPECT_EQ(Said(), latest);
        EXPECT_FALSE(HasWaitingLine());
    }
}

TEST_F(RemoteSay, AnythingButTheDocumentedFormIsIgnored) {
    const std::wstring tooLong(kMaxSayLength + 1, L'x');
    EXPECT_EQ(Send(kSayData, &tooLong), FALSE);
    EXPECT_EQ(Send(kSayData, nullptr), FALSE);
    EXPECT_EQ(Send(0x1234, &tooLong), FALSE);
    // Here the message carries no structure at all, and it must be refused like the others.
    EXPECT_EQ(SendMessageW(c_->hwnd(), WM_COPYDATA, 0, 0), FALSE);
    // If a refused message had been queued all the same, it would take effect here.
    RunPosted();
    EXPECT_EQ(TalkMode, 0);
    EXPECT_FALSE(HasWaitingLine());
    EXPECT_TRUE(c_->loaded());
}

TEST_F(RemoteSay, QuitEndsThePatrolAsTheExitCommandDoesWithoutAsking) {
    Members[6].Name = L"Zoë 🐧";  // held, not yet stored
    // An open dialog holds back a line but must not hold back a quit.
    std::optional<DialogOpenGuard> dialog(std::in_place);
    EXPECT_EQ(Send(kQuitData, nullptr), TRUE);
    EXPECT_TRUE(c_->loaded());  // not inside the sender's call
    RunPosted();
    // Neither a question nor a failed save may show a box.
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
    EXPECT_FALSE(c_->loaded());
    EXPECT_TRUE(DropQuitMessages());  // the message loop ends
}

// A second start's own windows are never taken for the running patrol: with only this
// process's character window up, there is none.
TEST_F(RemoteSay, TheSendersOwnWindowIsNoRunningPatrol) {
    // The fixture's window would be found if the search did not pass over windows of its own
    // process, and the line would then come up in RunPosted.
    EXPECT_EQ(SendToRunningPatrol(RemoteRequest{RemoteKind::Say, L"x"}), kNoPatrol);
    EXPECT_EQ(SendToRunningPatrol(RemoteRequest{RemoteKind::Quit, L""}), kNoPatrol);
    RunPosted();
    EXPECT_EQ(TalkMode, 0);
    EXPECT_TRUE(c_->loaded());
}

}  // namespace
}  // namespace kesomaru
