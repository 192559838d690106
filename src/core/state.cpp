#include "core/state.h"

#include "core/dialog_open.h"
#include "core/numbers.h"
#include "core/strings.h"
#include "host/host.h"

namespace kesomaru {

namespace {

struct MemberStart {
    const wchar_t* name;
    const wchar_t* message;
    std::int16_t speedMove, speedSecnd;
    const wchar_t* tokuiWaza;
};

const MemberStart kMemberStarts[kMemberCount + 1] = {
    {},
    {L"ニャモン", L"どうするﾆｬﾝ!", 1, 30, L"0"},
    {L"トサカン", L"コケコッコー", 3, 50, L"1"},
    {L"Ｋ・Ｚ", L"どうするワン", 2, 40, L"2"},
    {L"クルミン", L"チュピチュピ", 10, 1, L"3"},
    {L"ハサミオ", L"チョキンチョ", 1, 1, L"4"},
    {L"新入隊員", L"はじめまして", 1, 20, L"5"},
};

const wchar_t* const kAlarmStarts[kAlarmCount + 1][2] = {
    {},
    {L"10:00", L"時間ですよ！"},
    {L"12:00", L"お昼ですよ！"},
    {L"15:00", L"３時ですョ！"},
    {L"17:30", L"退社時刻です"},
    {L"19:00", L"帰りましょ！"},
};

const wchar_t* const kAlarmPhrases[31] = {
    nullptr,
    L"時間ですよ！", L"お昼ですよ！", L"めしだぞー！", L"３時ですョ！", L"おやつだョ！",
    L"退社時刻です", L"帰りましょ！", L"残業やりすぎ", L"もう寝ましょ", L"会議の時間！",
    L"打合せの時間", L"電話をして！", L"ＴＥＬしてネ", L"始まるよー！", L"もうやめて！",
    L"時間になりました！", L"お昼の時間ですよ！", L"そろそろめしだぞー！", L"３時なりましたョ！",
    L"おやつにしましょう！", L"退社の時刻になりました", L"そろそろ帰りましょ！", L"残業のやりすぎじゃない？",
    L"そろそろもう寝ましょう！", L"会議の時間ですよ！", L"打合せの時間ですよ", L"電話をかける時間ですよ！",
    L"そろそろＴＥＬしてネ", L"そろそろ始まるよー！", L"もうやめましょうョ！",
};

const wchar_t* const kCommandNames[11] = {
    L"名前は？",       L"今、何時？",      L"アラームセット", L"ランチャー",
    L"システム情報",   L"パトロール準備",  L"バージョン情報", L"セーバーの起動",
    L"Windows の終了", L"ｺﾝﾋﾟｭｰﾀ再起動", L"パトロール終了",
};

const wchar_t* const kLauncherPrograms[5] = {nullptr, L"\\EXPLORER.EXE", L"\\NOTEPAD.EXE", L"\\CALC.EXE",
                                             L"\\TASKMAN.EXE"};

}  // namespace

const wchar_t* const kNewMemberName = L"新入隊員";
const wchar_t* const kNewMemberIcon1 = L"TOVURI01.ICO";
const wchar_t* const kNewMemberIcon2 = L"TOVURI02.ICO";

void WriteStartValues(const std::wstring& windowsDir, const std::wstring& currentDir, const std::wstring& appDir) {
    for (int n = 1; n <= kMemberCount; ++n) {
        const MemberStart& s = kMemberStarts[n];
        Members[n] = MemberProfile{s.speedMove, s.speedSecnd, s.name, s.message, L"", s.tokuiWaza};
    }
    ProfileNewIcons[0] = appDir + kNewMemberIcon1;
    ProfileNewIcons[1] = appDir + kNewMemberIcon2;

    for (auto& slot : Launchers) slot = LauncherEntry{};
    for (int nn = 1; nn <= 4; ++nn) {
        Launchers[nn].App = windowsDir + kLauncherPrograms[nn];
        Launchers[nn].Dir = windowsDir;
        Launchers[nn].Icon = Launchers[nn].App;
    }

    for (int nn = 1; nn <= kAlarmCount; ++nn)
        Alarms[nn] = AlarmEntry{kAlarmStarts[nn][0], kAlarmStarts[nn][1], L"", 0, 0, 1};
    for (int n = 1; n <= 30; ++n) AlarmPhrases[n] = kAlarmPhrases[n];
    for (int n = 0; n <= 10; ++n) CommandNames[n] = kCommandNames[n];
    DesktopColor[1] = DesktopColor[2] = DesktopColor[3] = 255;

    CharaNo = 1;
    CharaTop = 0;
    CharaLeft = 0;
    LockPassWord.clear();  // no password is built in
    JunbiWindow = 0;
    ShowinTaskbar = kTrue;
    ScreenSaver = kTrue;
    AutoRerunTime = 10;
    FukidashiType = 0;
    FukidashiWidht = 1440;
    OpeningTitle = 0;
    RandomMessage = kTrue;
    RandomMsgTime = L"59";
    InfoFreeDisk = AnsiLeft(windowsDir, 3);
    InfoFreeSize = 0;
    StopCheck = 0;
    TopWindowCheck = 0;
    AutoChaingChara = 0;
    AllMonitors = 0;
    LauncherWidth = 2500;
    LauncherSize = 2;
    AppExeDir = WavSoundDir = IconfileDir = WallPaperDir = windowsDir;
    AnimeIcoDir = currentDir;

    RowCount = 40;
    WalkStep = static_cast<std::int16_t>(Members[CharaNo].SpeedMove * 100);
    FramePhase[0] = FramePhase[1] = 0;
    TalkMode = 0;
    FullScreenQuiet = 0;
    TickStamp = 0;
    ActiveAtShow = nullptr;
    ForgetOpenDialogs();
    LastDiskCheck = LastSaverCheck = LastChatter = 0;
    TodayYmd = host::clock().TodayYmd();
    AlarmNo = 1;
    StartDir = currentDir;
    StartDrive = AnsiLeft(StartDir, 2);
    AppDir = appDir;
    HelpFilePath = appDir + L"TOVURI95.HLP";
}

void RepairAfterLoad(const std::wstring& currentDir, const std::wstring& appDir) {
    if (AutoRerunTime < 0) AutoRerunTime = 0;
    FukidashiWidht = FukidashiType == 2 ? 2200 : FukidashiType == 3 ? 3000 : 1440;
    if (AnimeIcoDir.empty()) AnimeIcoDir = currentDir;
    if (ProfileNewIcons[0].empty()) ProfileNewIcons[0] = appDir + kNewMemberIcon1;
    if (ProfileNewIcons[1].empty()) ProfileNewIcons[1] = appDir + kNewMemberIcon2;
    if (Members[6].Name.empty()) Members[6].Name = kNewMemberName;
    double minutes = 0;
    if (!LeadingNumber(RandomMsgTime, minutes)) minutes = 0;
    if (minutes < 10 || minutes > 59) RandomMsgTime = L"59";
}

}  // namespace kesomaru
