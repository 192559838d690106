/*
 * Turns a file into a frame picture, choosing the way by the file name's extension. PNG and BMP
 * files are decoded by WIC to 32-bit pixels, each reduced to drawn or clear, mirrored if asked,
 * and made into an icon; other names go to the icon loader. Both ways clear the output first, so a
 * failed load leaves it empty.
 */
#include "ui/picture_file.h"

#include <wincodec.h>

#include <algorithm>
#include <cwctype>

namespace kesomaru::ui {

namespace {

// A COM pointer released at scope end.
template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p_) p_->Release();
    }
    T** put() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Only s is folded to lower case, so tail must be given in lower case.
bool EndsWith(const std::wstring& s, const wchar_t* tail) {
    const std::size_t n = wcslen(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::towlower(s[s.size() - n + i]) != tail[i]) return false;
    return true;
}

bool SideFits(UINT side) { return side >= static_cast<UINT>(kPictureSideMin) && side <= static_cast<UINT>(kPictureSideMax); }

}  // namespace

bool IsPictureFileName(const std::wstring& path) { return EndsWith(path, L".png") || EndsWith(path, L".bmp"); }

FrameLoad DecodePictureFile(const std::wstring& path, Pixels& out) {
    out = {};
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))))
        return FrameLoad::NotAPicture;
    Com<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  decoder.put())))
        return FrameLoad::NotAPicture;
    GUID container{};
    const bool bmp = SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatBmp;
    Com<IWICBitmapFrameDecode> frame;
    UINT w = 0, h = 0;
    if (FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&w, &h))) return FrameLoad::NotAPicture;
    // Before any pixel is read: a huge picture is refused without its memory being taken.
    if (!SideFits(w) || !SideFits(h)) return FrameLoad::WrongSize;
    Com<IWICBitmapSource> bgra;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), bgra.put())))
        return FrameLoad::NotAPicture;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (FAILED(bgra->CopyPixels(nullptr, w * 4, static_cast<UINT>(px.size() * 4), reinterpret_cast<BYTE*>(px.data()))))
        return FrameLoad::NotAPicture;
    // A BMP with one alpha value throughout says nothing about transparency, so the top-left
    // colour stands for clear. With a corner of 0x00FF00FF, that colour becomes 0 wherever it
    // occurs, while 0x00102030 becomes 0xFF102030. Other formats go by alpha even when it is
    // uniform, so an opaque PNG is drawn all over. px[0] exists because both sides are at least
    // kPictureSideMin.
    const std::uint32_t firstAlpha = px[0] >> 24;
    const bool alpha = !bmp || std::any_of(px.begin(), px.end(), [&](std::uint32_t p) { return (p >> 24) != firstAlpha; });
    const std::uint32_t corner = px[0] & 0x00FFFFFFu;
    for (std::uint32_t& p : px) {
        // Partial alpha is cut to one bit: 127 is clear, 128 is drawn and made fully opaque.
        const bool drawn = alpha ? (p >> 24) >= 128 : (p & 0x00FFFFFFu) != corner;
        p = drawn ? kDrawn | (p & 0x00FFFFFFu) : 0;
    }
    out = {static_cast<int>(w), static_cast<int>(h), std::move(px)};
    return FrameLoad::Loaded;
}

FrameLoad LoadFrameFile(const std::wstring& path, bool mirrored, Picture& out) {
    out = nullptr;
    if (path.empty()) return FrameLoad::NotAPicture;
    if (IsPictureFileName(path)) {
        Pixels px;
        const FrameLoad result = DecodePictureFile(path, px);
        if (result != FrameLoad::Loaded) return result;
        out = IconFromPixels(mirrored ? Mirrored(px) : px);
    } else {
        out = LoadIconFile(path);
        // Mirrored gives back the picture it was handed when it cannot mirror it, so out stays
        // set.
        if (out && mirrored) out = Mirrored(out);
    }
    return out ? FrameLoad::Loaded : FrameLoad::NotAPicture;
}

}  // namespace kesomaru::ui
