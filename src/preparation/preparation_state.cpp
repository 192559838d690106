/*
 * Fills the command names and the icon folder at start. After a load, a stored folder is kept and
 * only an empty one falls back to the current directory.
 */
#include "preparation/preparation_state.h"

namespace kesomaru {

namespace {
const wchar_t* const kCommandNames[11] = {
    L"名前は？",       L"今、何時？",      L"アラームセット", L"ランチャー",
    L"システム情報",   L"パトロール準備",  L"バージョン情報", L"セーバーの起動",
    L"Windows の終了", L"ｺﾝﾋﾟｭｰﾀ再起動", L"パトロール終了",
};
}

void WritePreparationStartValues(const std::wstring& currentDir) {
    for (int n = 0; n <= 10; ++n) CommandNames[n] = kCommandNames[n];
    AnimeIcoDir = currentDir;
}

void RepairPreparationAfterLoad(const std::wstring& currentDir) {
    if (AnimeIcoDir.empty()) AnimeIcoDir = currentDir;
}

}  // namespace kesomaru
