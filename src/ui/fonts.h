// Fonts by face and point size. A face the system does not have is swapped for an
// installed one with Japanese glyphs, so Japanese text never shows as empty boxes.
#pragma once

#include "ui/handles.h"

#include <string>

namespace kesomaru::ui {

struct FontSpec {
    std::wstring face = L"MS Sans Serif";
    double points = 8.25;
    bool bold = false;
    BYTE charset = DEFAULT_CHARSET;
};

struct ResolvedFace {
    std::wstring face;
    BYTE charset = DEFAULT_CHARSET;  // SHIFTJIS_CHARSET when the face was swapped
};

// The face a window asking for `face` gets: the face itself when it is installed,
// otherwise the first installed face that has the Shift-JIS character set (a horizontal
// one, a Gothic preferred). Looked up once per face and kept.
ResolvedFace ResolveFontFace(const std::wstring& face);
// Whether a face is installed with the given character set.
bool FaceHasCharset(const std::wstring& face, BYTE charset);

Font CreateFontFor(const FontSpec& font);

}  // namespace kesomaru::ui
