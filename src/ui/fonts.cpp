/*
 * Turns a face name and a point size into a GDI font. CreateFontFor gets its face from
 * ResolveFontFace, which searches the installed fonts through Enumerate; that hands a Search on
 * its stack to the callback OnFace and returns what was found. Answers stay cached until the
 * program ends, so a font installed later goes unnoticed for a face already looked up.
 */
#include "ui/fonts.h"

#include <cmath>
#include <map>

namespace kesomaru::ui {

namespace {

struct Search {
    const std::wstring* wanted = nullptr;  // null: any face
    std::wstring found;
    bool gothic = false;
};

// Returning 0 ends the enumeration: a named search stops at its first match, while an open one
// runs on, as a Gothic face may still come.
int CALLBACK OnFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    const std::wstring face = lf->lfFaceName;
    if (s->wanted) {
        if (lstrcmpiW(face.c_str(), s->wanted->c_str()) != 0) return 1;
        s->found = face;
        return 0;
    }
    if (face.empty() || face[0] == L'@') return 1;  // vertical faces lie on their side
    const bool gothic = face.find(L"Gothic") != std::wstring::npos || face.find(L"ゴシック") != std::wstring::npos;
    // The first face holds until a Gothic one replaces it, and later Gothics change nothing.
    if (s->found.empty() || (gothic && !s->gothic)) {
        s->found = face;
        s->gothic = gothic;
    }
    return 1;
}

std::wstring Enumerate(const std::wstring* face, BYTE charset) {
    HDC dc = GetDC(nullptr);
    if (!dc) return {};
    LOGFONTW lf{};
    lf.lfCharSet = charset;
    if (face) lstrcpynW(lf.lfFaceName, face->c_str(), LF_FACESIZE);
    Search s;
    s.wanted = face;
    EnumFontFamiliesExW(dc, &lf, OnFace, reinterpret_cast<LPARAM>(&s), 0);
    ReleaseDC(nullptr, dc);
    return s.found;
}

}  // namespace

bool FaceHasCharset(const std::wstring& face, BYTE charset) {
    // LF_FACESIZE counts the closing null, so 31 characters are the most a name can have.
    return !face.empty() && face.size() < LF_FACESIZE && !Enumerate(&face, charset).empty();
}

ResolvedFace ResolveFontFace(const std::wstring& face) {
    static std::map<std::wstring, ResolvedFace> cache;
    if (auto it = cache.find(face); it != cache.end()) return it->second;
    ResolvedFace r{face, DEFAULT_CHARSET};
    if (!FaceHasCharset(face, DEFAULT_CHARSET)) {
        const std::wstring japanese = Enumerate(nullptr, SHIFTJIS_CHARSET);
        // With no Japanese face either, the requested name stays and GDI picks a substitute.
        if (!japanese.empty()) r = ResolvedFace{japanese, SHIFTJIS_CHARSET};
    }
    cache.emplace(face, r);
    return r;
}

Font CreateFontFor(const FontSpec& font) {
    static const int dpi = [] {
        WindowDC screen(nullptr);
        const int d = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
        return d > 0 ? d : 96;
    }();
    // Negative asks for character height, not cell height: 8.25 points at 96 dpi give -11.
    const int height = -static_cast<int>(std::lround(font.points * dpi / 72.0));
    const ResolvedFace face = ResolveFontFace(font.face);
    // A swapped face brings its own character set, which overrides the one in the spec.
    const BYTE charset = face.charset != DEFAULT_CHARSET ? face.charset : font.charset;
    return Font(CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            face.face.c_str()));
}

}  // namespace kesomaru::ui
