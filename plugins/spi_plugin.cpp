// The exported functions of the plug-in interface, over the system's imaging component.
// The picture comes back as a bottom-up 24-bit device-independent bitmap in two movable
// local memory blocks (header, pixel bits), which the caller frees.
#include "spi_plugin.h"

#include <wincodec.h>

#include <cstring>
#include <vector>

namespace spi {
namespace {

// Files larger than this are not pictures anyone sets as a wallpaper.
constexpr std::size_t kMaxInput = 256u * 1024u * 1024u;
// Decode holds both its 32-bit working copy and the finished 24-bit picture to this limit, which
// also keeps their sizes within the 32-bit counts that WIC and the bitmap header take.
constexpr unsigned long long kMaxPixelBytes = 512ull * 1024ull * 1024ull;

// Owns one COM reference and releases it at scope end, so each early return in Decode cleans up.
// Copying is deleted because two owners would release the same reference twice.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (p_) p_->Release();
    }
    // For calls that hand back a new reference. The held pointer is overwritten without a release,
    // so use it only while the Ref is still empty.
    T** put() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

// COM for the length of one call, unless the caller's thread has it already in another mode.
class ComScope {
public:
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        // Only a successful initialisation, S_FALSE included, may be balanced. When the thread
        // already runs in another mode the call fails, and uninitialising here would take away the
        // caller's own count.
        if (SUCCEEDED(hr_)) CoUninitialize();
    }

private:
    HRESULT hr_;
};

// The input named by buf/len/flag: a file (from offset len) or a memory image (len bytes).
int ReadInput(LPCSTR buf, long len, unsigned int flag, std::vector<unsigned char>& data) {
    if (!buf) return kFileReadError;
    // The low three bits of flag choose the source: 1 is memory, 0 is a file, the rest are
    // refused. Higher bits are ignored, so 0x101 still means memory.
    if ((flag & 7) == 1) {
        if (len <= 0) return kBrokenData;
        data.assign(reinterpret_cast<const unsigned char*>(buf), reinterpret_cast<const unsigned char*>(buf) + len);
        return kSuccess;
    }
    if ((flag & 7) != 0) return kNotImplemented;
    // Paths come in code page 932, whatever the system's own code page is.
    const int n = MultiByteToWideChar(932, 0, buf, -1, nullptr, 0);
    // The count includes the terminating null, so 1 means an empty path and 0 a failed conversion.
    if (n <= 1) return kFileReadError;
    std::vector<wchar_t> path(static_cast<std::size_t>(n));
    MultiByteToWideChar(932, 0, buf, -1, path.data(), n);
    HANDLE file = CreateFileW(path.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kFileReadError;
    int result = kSuccess;
    LARGE_INTEGER size{}, offset{};
    // In file mode len is the offset at which the picture starts; a negative one is read as 0.
    offset.QuadPart = len < 0 ? 0 : len;
    if (!GetFileSizeEx(file, &size) || size.QuadPart < offset.QuadPart) {
        result = kFileReadError;
    } else if (static_cast<unsigned long long>(size.QuadPart - offset.QuadPart) > kMaxInput) {
        result = kNoMemory;
    } else {
        data.resize(static_cast<std::size_t>(size.QuadPart - offset.QuadPart));
        DWORD got = 0;
        // A short read counts as a failure, so Decode never sees a buffer whose tail was not
        // filled from the file. The size limit above keeps the count within a DWORD.
        if (!SetFilePointerEx(file, offset, nullptr, FILE_BEGIN) ||
            (!data.empty() && (!ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &got, nullptr) ||
                               got != data.size())))
            result = kFileReadError;
    }
    CloseHandle(file);
    // An empty file, or an offset exactly at its end, reads without error but holds nothing to
    // recognise.
    if (result == kSuccess && data.empty()) result = kUnknownFormat;
    return result;
}

// The depth of the stored picture, for GetPictureInfo only; GetPicture delivers 24 bits whatever
// this says. Formats not listed report 24.
short DepthOf(const WICPixelFormatGUID& f) {
    if (f == GUID_WICPixelFormat1bppIndexed || f == GUID_WICPixelFormatBlackWhite) return 1;
    if (f == GUID_WICPixelFormat2bppIndexed || f == GUID_WICPixelFormat2bppGray) return 2;
    if (f == GUID_WICPixelFormat4bppIndexed || f == GUID_WICPixelFormat4bppGray) return 4;
    if (f == GUID_WICPixelFormat8bppIndexed || f == GUID_WICPixelFormat8bppGray) return 8;
    if (f == GUID_WICPixelFormat32bppCMYK || f == GUID_WICPixelFormat32bppBGRA || f == GUID_WICPixelFormat32bppBGR)
        return 32;
    return 24;
}

// Rounds to whole dots per inch and clamps to a WORD: 71.6 gives 72. The first test is negated
// because each comparison with NaN is false, which sends NaN to the default as well.
WORD Density(double dpi) {
    if (!(dpi >= 1.0)) return 96;  // none given (or NaN): the screen's usual density
    if (dpi > 65535.0) return 65535;
    return static_cast<WORD>(dpi + 0.5);
}

// What the caller hands out after a decode; freed here unless taken.
struct Local {
    HLOCAL h = nullptr;
    Local() = default;
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    ~Local() {
        if (h) LocalFree(h);
    }
    // Passes ownership to the caller; the destructor then finds null and frees nothing.
    HLOCAL take() {
        HLOCAL t = h;
        h = nullptr;
        return t;
    }
};

struct Decoded {
    UINT width = 0, height = 0;
    double dpiX = 0, dpiY = 0;
    WICPixelFormatGUID format{};
};

// Opens the first frame; with pixels, also fills the two blocks.
int Decode(const std::vector<unsigned char>& data, Decoded& d, Local* info, Local* bits, ProgressCallback progress,
           long lData) {
    // Checked before COM starts, so data of another format is turned away cheaply and with its own
    // result code.
    if (!kFormat.signature(data.data(), data.size())) return kUnknownFormat;
    // Must stay declared ahead of the Refs: locals are destroyed in reverse order, so the
    // interfaces are released before COM is uninitialised.
    ComScope com;
    Ref<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))))
        return kInternalError;
    // The stream reads straight from data without copying it, so the vector must stay alive and
    // unchanged until the stream is released. Both callers keep it in a local that outlasts this
    // call.
    Ref<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size()))))
        return kMemoryError;
    Ref<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoder(kFormat.container, nullptr, decoder.put()))) return kInternalError;
    if (FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand))) return kBrokenData;
    Ref<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.put()))) return kBrokenData;
    if (FAILED(frame->GetSize(&d.width, &d.height)) || d.width == 0 || d.height == 0 || d.width > 0x7FFF ||
        d.height > 0x7FFF)
        return kBrokenData;
    // A zero density is turned into 96 by Density, so a missing resolution does not fail the
    // picture.
    if (FAILED(frame->GetResolution(&d.dpiX, &d.dpiY))) d.dpiX = d.dpiY = 0;
    if (FAILED(frame->GetPixelFormat(&d.format))) d.format = GUID_WICPixelFormat24bppBGR;
    // GetPictureInfo passes no blocks and ends here, with size, density and format known but no
    // pixels converted.
    if (!info || !bits) return kSuccess;

    if (progress && progress(0, 1, lData) != 0) return kCancelled;
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets a
    // stride of 16.
    const UINT stride = (d.width * 3 + 3) & ~3u;
    const unsigned long long size = static_cast<unsigned long long>(stride) * d.height;
    if (size > kMaxPixelBytes) return kNoMemory;
    // Every source format converts to 32-bit BGRA (not every one straight to 24-bit);
    // the alpha is dropped below.
    Ref<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return kBrokenData;
    const UINT sourceStride = d.width * 4;
    const unsigned long long sourceSize = static_cast<unsigned long long>(sourceStride) * d.height;
    // The four-byte working copy is the tighter case: 12000 x 12000 needs 432,000,000 bytes at 24
    // bits and passes above, but 576,000,000 here and is refused.
    if (sourceSize > kMaxPixelBytes) return kNoMemory;
    std::vector<BYTE> topDown(static_cast<std::size_t>(sourceSize));
    if (FAILED(converter->CopyPixels(nullptr, sourceStride, static_cast<UINT>(sourceSize), topDown.data())))
        return kBrokenData;

    // Zero-filled so that the header fields not set below, such as the palette counts, are 0. The
    // pixel block needs no clearing, as the loop writes each of its bytes, padding included.
    info->h = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, sizeof(BITMAPINFOHEADER));
    bits->h = LocalAlloc(LMEM_MOVEABLE, static_cast<SIZE_T>(size));
    // If only one allocation worked, its block is freed by the Local in GetPicture.
    if (!info->h || !bits->h) return kNoMemory;
    auto* header = static_cast<BITMAPINFOHEADER*>(LocalLock(info->h));
    auto* out = static_cast<BYTE*>(LocalLock(bits->h));
    if (!header || !out) {
        if (header) LocalUnlock(info->h);
        if (out) LocalUnlock(bits->h);
        return kMemoryError;
    }
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = static_cast<LONG>(d.width);
    header->biHeight = static_cast<LONG>(d.height);  // bottom-up
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(size);
    // Converts dots per inch to dots per metre, rounded: 96 / 0.0254 is 3779.5, stored as 3780.
    header->biXPelsPerMeter = static_cast<LONG>(Density(d.dpiX) / 0.0254 + 0.5);
    header->biYPelsPerMeter = static_cast<LONG>(Density(d.dpiY) / 0.0254 + 0.5);
    for (UINT y = 0; y < d.height; ++y) {
        BYTE* row = out + static_cast<std::size_t>(y) * stride;
        // Turns the picture over, since WIC delivers the top row first and a positive biHeight
        // means bottom row first. With a height of 3, output row 0 comes from source row 2.
        const BYTE* from = topDown.data() + static_cast<std::size_t>(d.height - 1 - y) * sourceStride;
        for (UINT x = 0; x < d.width; ++x) {
            // Blue, green and red stand in the same order in both layouts, so only the fourth
            // byte, alpha, is skipped.
            row[x * 3] = from[x * 4];
            row[x * 3 + 1] = from[x * 4 + 1];
            row[x * 3 + 2] = from[x * 4 + 2];
        }
        for (UINT pad = d.width * 3; pad < stride; ++pad) row[pad] = 0;
    }
    LocalUnlock(info->h);
    LocalUnlock(bits->h);
    // Cancelling here still discards the finished picture: GetPicture returns without taking the
    // blocks and its Locals free them.
    if (progress && progress(1, 1, lData) != 0) return kCancelled;
    return kSuccess;
}

}  // namespace
}  // namespace spi

using namespace spi;

extern "C" {

__declspec(dllexport) int __stdcall GetPluginInfo(int infono, LPSTR buf, int buflen) {
    // The result is the number of bytes written without the terminator, 0 for a bad argument. Text
    // that does not fit is cut: "00IN" with a buflen of 3 leaves "00" and returns 2.
    if (infono < 0 || infono > 3 || !buf || buflen <= 0) return 0;
    const char* text = kFormat.info[infono];
    int n = static_cast<int>(std::strlen(text));
    if (n > buflen - 1) n = buflen - 1;
    std::memcpy(buf, text, static_cast<std::size_t>(n));
    buf[n] = '\0';
    return n;
}

// dw is a file handle or a pointer to the file's first 2 KB (at least).
__declspec(dllexport) int __stdcall IsSupported(LPCSTR /*filename*/, void* dw) {
    unsigned char head[16] = {};
    std::size_t got = 0;
    // Windows keeps the lowest 64 KB of the address space unmapped, so a value that fits in 16
    // bits cannot be a valid pointer and is taken as a handle. Null goes this way too and ends in
    // 0 when the seek fails.
    if ((reinterpret_cast<ULONG_PTR>(dw) & ~static_cast<ULONG_PTR>(0xFFFF)) == 0) {
        HANDLE file = static_cast<HANDLE>(dw);
        LARGE_INTEGER zero{}, was{};
        // Moving by zero only reports the current position, which is restored after the read so
        // the caller's handle stays where it was.
        if (!SetFilePointerEx(file, zero, &was, FILE_CURRENT)) return 0;
        DWORD n = 0;
        SetFilePointerEx(file, zero, nullptr, FILE_BEGIN);
        const BOOL ok = ReadFile(file, head, sizeof head, &n, nullptr);
        SetFilePointerEx(file, was, nullptr, FILE_BEGIN);
        if (!ok) return 0;
        // A file shorter than the buffer gives a smaller count, which the signature check uses to
        // reject it.
        got = n;
    } else {
        std::memcpy(head, dw, sizeof head);
        got = sizeof head;
    }
    return kFormat.signature(head, got) ? 1 : 0;
}

__declspec(dllexport) int __stdcall GetPictureInfo(LPCSTR buf, long len, unsigned int flag, PictureInfo* lpInfo) {
    if (!lpInfo) return kInternalError;
    std::vector<unsigned char> data;
    int result = ReadInput(buf, len, flag, data);
    if (result != kSuccess) return result;
    Decoded d;
    result = Decode(data, d, nullptr, nullptr, nullptr, 0);
    // lpInfo is written only after this point, so on failure the caller's structure is untouched.
    if (result != kSuccess) return result;
    lpInfo->left = 0;
    lpInfo->top = 0;
    lpInfo->width = static_cast<long>(d.width);
    lpInfo->height = static_cast<long>(d.height);
    lpInfo->x_density = Density(d.dpiX);
    lpInfo->y_density = Density(d.dpiY);
    lpInfo->colorDepth = DepthOf(d.format);
    lpInfo->hInfo = nullptr;  // no text information
    return kSuccess;
}

__declspec(dllexport) int __stdcall GetPicture(LPCSTR buf, long len, unsigned int flag, HANDLE* pHBInfo,
                                               HANDLE* pHBm, FARPROC lpPrgressCallback, long lData) {
    // Both outputs are cleared before any work, so after a later failure or a cancel the caller
    // finds null handles and has nothing to free.
    if (!pHBInfo || !pHBm) return kInternalError;
    *pHBInfo = nullptr;
    *pHBm = nullptr;
    std::vector<unsigned char> data;
    int result = ReadInput(buf, len, flag, data);
    if (result != kSuccess) return result;
    Decoded d;
    // These own the blocks until the decode has succeeded; only then does take() pass both to the
    // caller, so it never receives one without the other.
    Local info, bits;
    result = Decode(data, d, &info, &bits, reinterpret_cast<ProgressCallback>(reinterpret_cast<void*>(lpPrgressCallback)), lData);
    if (result != kSuccess) return result;
    *pHBInfo = info.take();
    *pHBm = bits.take();
    return kSuccess;
}

// No preview of its own: the caller uses GetPicture.
__declspec(dllexport) int __stdcall GetPreview(LPCSTR, long, unsigned int, HANDLE*, HANDLE*, FARPROC, long) {
    return kNotImplemented;
}

}  // extern "C"
