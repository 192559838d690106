// What a window asks of the file selection dialog: the kind of file (the dialog's caption
// and pattern) and where to open when no directory is remembered for that kind. Plain data,
// so that the windows that browse need not know the dialog: the app hands them the call.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kesomaru {

struct FileKind {
    std::wstring title;    // the dialog's caption
    std::wstring pattern;  // one wildcard pattern or several joined by ";"; its last three
                           // characters pick the remembered directory
};

inline const FileKind kSoundFiles{L"サウンドファイルを開く(右ｸﾘｯｸでｴﾌｪｸﾄ)", L"*.wav"};
inline const FileKind kProgramFiles{L"プログラムファイルを開く", L"*.exe"};
inline const FileKind kIconFiles{L"アイコンファイルを開く", L"*.ico;*.exe;*.dll"};

struct FileRequest {
    FileKind kind;
    std::wstring dir;  // opened in when no remembered directory applies
};

// The chosen file's full path in lower case, or nothing when none was chosen.
using ChosenFile = std::optional<std::wstring>;

// The file selection dialog as the browsing windows call it.
using FileChooser = std::function<ChosenFile(const FileRequest&)>;

}  // namespace kesomaru
