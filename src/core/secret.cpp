/*
 * Turns a text into a marked line of hex through the system's data protection, and back.
 * ProtectText hands the text's bytes to the ProtectData pointer and writes the result as hex;
 * UnprotectText looks for the marker, decodes the hex and has crypt32 open the bytes. Both system
 * functions are looked up by name through Crypt32Call.
 */
#include "core/secret.h"

#include "host/system_library.h"

#include <vector>

namespace kesomaru {

namespace {

// Stored texts begin with this: under another marker UnprotectText would take them for plain text.
const std::wstring kMarker = L"dpapi:";

// Two digits make one byte, "4f" being 4 * 16 + 15 = 79. On a bad digit bytes keeps what was
// decoded before it, so it counts only when the result is true.
bool FromHex(const std::wstring& hex, std::vector<BYTE>& bytes) {
    if (hex.empty() || hex.size() % 2) return false;
    auto nibble = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

using UnprotectDataCall = BOOL(WINAPI*)(DATA_BLOB* in, LPWSTR* description, DATA_BLOB* entropy, PVOID reserved,
                                        CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* out);

// crypt32 and the libraries it brings in are loaded only when a password is protected or
// opened, not at every start: most users keep none.
void* Crypt32Call(const char* name) {
    // Loaded once and kept until the process ends; a failed load is kept too, and is not tried
    // again.
    static const HMODULE crypt32 = host::LoadSystemLibrary(L"crypt32.dll");
    return crypt32 ? reinterpret_cast<void*>(GetProcAddress(crypt32, name)) : nullptr;
}

BOOL WINAPI SystemProtectData(DATA_BLOB* in, LPCWSTR description, DATA_BLOB* entropy, PVOID reserved,
                              CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* out) {
    const auto call = reinterpret_cast<ProtectDataCall>(Crypt32Call("CryptProtectData"));
    if (!call) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return call(in, description, entropy, reserved, prompt, flags, out);
}

BOOL UnprotectData(DATA_BLOB* in, DATA_BLOB* out) {
    const auto call = reinterpret_cast<UnprotectDataCall>(Crypt32Call("CryptUnprotectData"));
    if (!call) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    // The entropy is null here as in ProtectText: data protected with one opens only with the same
    // one. The flag makes the call fail rather than show a prompt.
    return call(in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out);
}

}  // namespace

ProtectDataCall ProtectData = SystemProtectData;

bool Crypt32Loaded() { return GetModuleHandleW(L"crypt32.dll") != nullptr; }

bool ProtectText(const std::wstring& plain, std::wstring& stored) {
    stored.clear();
    if (plain.empty()) return true;
    // The size is in bytes, without the ending NUL: "ab" is 4 bytes, and UnprotectText divides by
    // the same character size.
    DATA_BLOB in{static_cast<DWORD>(plain.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(plain.data()))};
    DATA_BLOB out{};
    if (!ProtectData(&in, L"Kesomaru", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;  // never fall back to storing it in the clear
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text = kMarker;
    for (DWORD i = 0; i < out.cbData; ++i) {
        text += digits[out.pbData[i] >> 4];
        text += digits[out.pbData[i] & 15];
    }
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    stored = std::move(text);
    return true;
}

bool UnprotectText(const std::wstring& stored, std::wstring& plain) {
    plain.clear();
    std::vector<BYTE> bytes;
    // The marker followed by nothing, an odd number of digits or a non-hex character also counts
    // as plain text.
    if (stored.compare(0, kMarker.size(), kMarker) != 0 || !FromHex(stored.substr(kMarker.size()), bytes)) {
        plain = stored;
        return true;
    }
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
    DATA_BLOB out{};
    if (!UnprotectData(&in, &out)) return false;
    plain.assign(reinterpret_cast<wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    // Wiped before it is freed, as freeing does not clear the opened text from memory.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

std::wstring UnprotectText(const std::wstring& stored) {
    std::wstring plain;
    // The result can be ignored: plain is already empty when opening fails.
    UnprotectText(stored, plain);
    return plain;
}

}  // namespace kesomaru
