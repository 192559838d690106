// The real side of what a system of today says about its devices: the display adapter,
// the mouse, the network, the user interface language and the keyboard.
#include "host/real_host.h"

#include <winsock2.h>
#include <iphlpapi.h>

#include <vector>

namespace kesomaru::host {

std::wstring RealSystemReport::DisplayAdapter() {
    DISPLAY_DEVICEW dd{};
    dd.cb = sizeof dd;
    for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &dd, 0); ++i) {
        if (dd.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) {
            dd.DeviceString[std::size(dd.DeviceString) - 1] = L'\0';
            return dd.DeviceString;
        }
        dd = DISPLAY_DEVICEW{};
        dd.cb = sizeof dd;
    }
    return {};
}

int RealSystemReport::MouseButtons(bool& wheel) {
    wheel = GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0;
    return GetSystemMetrics(SM_CMOUSEBUTTONS);
}

std::wstring RealSystemReport::NetworkAdapter() {
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // The list may grow between the two calls: a few tries with the size the system asks for.
    for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.assign(size, 0);
        result = GetAdaptersAddresses(AF_UNSPEC, flags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR) return {};
    for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
        if (a->Description && *a->Description) return a->Description;
    }
    return {};
}

std::wstring RealSystemReport::UiLanguageName() {
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), locale, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    wchar_t name[256] = {};
    const int n = GetLocaleInfoEx(locale, LOCALE_SNATIVEDISPLAYNAME, name, 256);
    return n > 1 ? std::wstring(name, static_cast<std::size_t>(n - 1)) : std::wstring();
}

int RealSystemReport::KeyboardType(int& subtype) {
    const int type = GetKeyboardType(0);
    subtype = type ? GetKeyboardType(1) : 0;
    return type;
}

}  // namespace kesomaru::host
