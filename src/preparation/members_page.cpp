// The preparation dialog's two member pages: choosing the member (buttons and tabs), its
// speeds, its profile fields, its sound, and enlisting and storing the user-made member.
#include "preparation/preparation_dialog.h"

#include "character/character_window.h"
#include "character/image_store.h"
#include "character/members.h"
#include "character/patrol_state.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/host.h"
#include "preparation/icon_picker.h"
#include "preparation/preparation_state.h"
#include "ui/picture_file.h"

#include <algorithm>

namespace kesomaru {

namespace {

constexpr int kFileNotFound = 53;
constexpr int kInvalidPicture = 481;

// A member's first frame as the buttons, tabs and NOW_CR show it: in their 32 pixels, a
// larger picture member shrunk to fit and a smaller one centred.
ui::Picture Slot(int slot) { return MemberFrame(slot, kClassicSide); }

// A slider set from code runs its change step even when it already stands there. A value
// outside its range (a damaged member file) leaves it where it is, and the step stores
// that position back: the member never walks at a speed the slider cannot show.
void SetSlider(ui::Slider& s, int v, const std::function<void()>& step) {
    if (v < s.min() || v > s.max() || v == s.value())
        step();
    else
        s.SetValue(v);
}

// The special move as a list index; -1 when the text is no number 0..10.
int SpecialMoveIndex(const std::wstring& text) {
    int v = 0;
    return WholeIntegerIn(text, CommandNames.first, CommandNames.last, v) ? v : -1;
}

// Starts with a drive: ":\" as the second and third bytes.
bool HasDrive(const std::wstring& path) { return AnsiMid(path, 2, 2) == L":\\"; }

}  // namespace

void Tovuri::ShowMemberPicture() { Get<ui::Image>(L"NOW_CR").SetPicture(Slot(2 * CharaNo)); }

void Tovuri::ShowPreview() {
    auto& greeting = Get<ui::Label>(L"TOVURI_MSGLbl");
    greeting.SetCaption(TrimSpaces(Members[CharaNo].Message));
    LayoutBalloonPreview(greeting.caption());
}

void Tovuri::FillImageList() {
    ImageList1.Clear();
    for (int i = 1; i <= kMemberCount; ++i) ImageList1.Add(Slot(2 * i));
    auto& tabProfile = Get<ui::TabStrip>(L"TabProfile");
    for (int i = 1; i <= kMemberCount; ++i) {
        ToolbarCntrol.SetButtonImage(i - 1, i - 1);
        tabProfile.SetTabImage(i - 1, i - 1);
    }
    ToolbarCntrol.Redraw();
}

void Tovuri::PressMemberButton() { ToolbarCntrol.SetChecked(CharaNo - 1); }

void Tovuri::SelectProfileTab(int member) {
    // Chosen from code, the tab runs its click step as a user's click does, also when it
    // is chosen already.
    auto& tabProfile = Get<ui::TabStrip>(L"TabProfile");
    if (tabProfile.selected() == member - 1)
        SelectMember();
    else
        tabProfile.Select(member - 1);
}

void Tovuri::SetSliders() {
    SetSlider(Get<ui::Slider>(L"SliderMove"), Members[CharaNo].SpeedMove, [this] { SliderMoveChange(); });
    SetSlider(Get<ui::Slider>(L"SliderSpeed"), Members[CharaNo].SpeedSecnd, [this] { SliderSpeedChange(); });
}

void Tovuri::ShowMemberFields() {
    const MemberProfile m = Members[CharaNo];  // a copy: each field writes itself back
    Get<ui::Frame>(L"TOVURI_P2_PNO").SetCaption(L" 隊員№ " + std::to_wstring(CharaNo) + L" ");
    Get<ui::TextBox>(L"TOVURI_PRF_TNAME").SetText(m.Name);
    Get<ui::TextBox>(L"TOVURI_PRF_TMSG").SetText(m.Message);
    Get<ui::TextBox>(L"TOVURI_PRF_TSUD").SetText(m.Soundfile);
    const int move = SpecialMoveIndex(m.TokuiWaza);
    if (move >= 0) Get<ui::ComboBox>(L"TOVURI_PRF_WAZA").SetListIndex(move);  // otherwise the list keeps its choice
}

void Tovuri::EnableNewMemberControls() {
    const bool own = CharaNo > 5;
    for (const wchar_t* name : {L"TOVURI_PRF_TNAME", L"TOVURI_P2_NYUTAI", L"TOVURI_P2_HOKAN"})
        Get<ui::Windowed>(name).SetEnabled(own);
}

void Tovuri::SelectMember() {
    const int tab = Get<ui::TabStrip>(L"TabProfile").selected();
    if (tab < 0 || tab >= kMemberCount) return;
    CharaNo = static_cast<std::int16_t>(tab + 1);
    SetImagePair(2 * CharaNo);
    LowSpaceCheck();
    ShowMemberPicture();
    SetSliders();
    ShowMemberFields();
    EnableNewMemberControls();
}

void Tovuri::MemberButtonClick(int member) {
    if (member < 1 || member > kMemberCount) return;
    CharaNo = static_cast<std::int16_t>(member);
    SelectProfileTab(member);
    SetImagePair(2 * CharaNo);
    LowSpaceCheck();
    ShowMemberPicture();
    ShowPreview();
    SetSliders();
}

void Tovuri::SliderMoveChange() {
    const int v = Get<ui::Slider>(L"SliderMove").value();
    Members[CharaNo].SpeedMove = static_cast<std::int16_t>(v);
    ApplyMemberSpeed();  // the member walks at the new step at once
    Get<ui::Label>(L"SliderMoveLbl").SetCaption(std::to_wstring(WalkStep));
}

void Tovuri::SliderSpeedChange() {
    const int v = Get<ui::Slider>(L"SliderSpeed").value();
    Members[CharaNo].SpeedSecnd = static_cast<std::int16_t>(v);
    ApplyMemberSpeed();
    Get<ui::Label>(L"SliderSpeedLbl").SetCaption(std::to_wstring(CharacterWindow().Timer1.interval()));
}

void Tovuri::BrowseSound() {
    if (!showFileDialog) return;
    const ChosenFile chosen = showFileDialog({kSoundFiles, CurrentDir()});
    if (!chosen) return;
    auto& sound = Get<ui::TextBox>(L"TOVURI_PRF_TSUD");
    sound.SetText(UpperText(*chosen));
    Members[CharaNo].Soundfile = sound.text();
}

void Tovuri::TestSound() {
    if (!host::programs().PlayWave(Get<ui::TextBox>(L"TOVURI_PRF_TSUD").text())) host::programs().Beep();
}

void Tovuri::Enlist() {
    // 1.
    if (showIconPicker) showIconPicker();
    if (PickerCancelled == L"True") return;
    // 2. The first step that fails ends it all, with the path it was at.
    for (int i = 0; i <= 1; ++i) {
        const std::wstring path = ProfileNewIcons[i];
        ui::Picture p;
        const ui::FrameLoad loaded = ui::LoadFrameFile(path, ProfileNewIconsMirror != 0, p);
        if (loaded != ui::FrameLoad::Loaded) {
            const bool missing = path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
            std::wstring text;
            if (!missing && loaded == ui::FrameLoad::WrongSize)
                text = kPictureSizeText;
            else if (missing)
                text = L"Err:" + std::to_wstring(kFileNotFound) + L"\r\r" + path +
                       L"\r\rアイコンファイルが見つかりません。\r\rヘルプのオリジナルアイコンの登録方法を\r\r"
                       L"参考にしてアイコンファイルを作成して下さい。";
            else
                text = L"Err:" + std::to_wstring(kInvalidPicture) + L"\r" + path + L"\r";
            host::prompts().ShowMessage(hwnd(), text, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        ImageStore[12 + i] = std::move(p);
    }
    // 3. Image i is member i's first frame again.
    FillImageList();
    // 4. and 5.
    PressMemberButton();
    SelectMember();
}

void Tovuri::StoreMember() {
    // 1.
    if (!HasDrive(ProfileNewIcons[0]) || !HasDrive(ProfileNewIcons[1])) {
        host::prompts().ShowMessage(hwnd(),
                                    L"隊員になるアイコンが指定されていません！\r\r"
                                    L"入隊ボタンでアイコンを２つセットして下さい。",
                                    L"アイコン未設定", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // 2. and 3.
    const std::wstring typed = TrimSpaces(Get<ui::TextBox>(L"TOVURI_PRF_TNAME").text());
    const std::wstring name = typed.empty() ? L"新入隊員" : typed;
    if (host::prompts().ShowMessage(hwnd(), L"[" + name + L"] の情報を保管しますか？", L"隊員情報の保管",
                                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // 4. and 5. Beside the first icon, under its name.
    ProfileNewIcons[0] = TrimSpaces(ProfileNewIcons[0]);
    const std::wstring& first = ProfileNewIcons[0];
    const std::wstring file = AnsiLeft(first, std::max(0, AnsiLen(first) - 4)) + L".ici";
    // 6.
    if (!memberFileIO || memberFileIO(0, file)) {
        host::prompts().ShowMessage(hwnd(), L"隊員情報が保存できません！", kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // 7.
    const std::wstring report = L"[" + typed + L"] の隊員情報\r\r" +
                                L"移動距離 :" + std::to_wstring(Get<ui::Slider>(L"SliderMove").value() * 100) + L"\r" +
                                L"ｱﾆﾒ速度  :" + std::to_wstring(Get<ui::Slider>(L"SliderSpeed").value() * 10) + L"\r" +
                                L"ふきだし   :" + TrimSpaces(Get<ui::TextBox>(L"TOVURI_PRF_TMSG").text()) + L"\r" +
                                L"得 意 技  :" + TrimSpaces(Get<ui::ComboBox>(L"TOVURI_PRF_WAZA").text()) + L"\r" +
                                L"サウンド   :" + TrimSpaces(Get<ui::TextBox>(L"TOVURI_PRF_TSUD").text()) + L"\r\r" +
                                L"を " + file + L"\r" + L"に保存しました！";
    host::prompts().ShowMessage(hwnd(), report, L"保管した隊員情報", MB_OK | MB_ICONINFORMATION);
}

}  // namespace kesomaru
