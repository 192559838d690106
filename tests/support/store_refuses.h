// The registry's write refusing every value, for as long as it lives.
#pragma once

#include "core/settings.h"

#include <windows.h>

namespace kesomaru {

class StoreRefuses {
public:
    explicit StoreRefuses(LONG error = ERROR_ACCESS_DENIED) : saved_(SetRegistryValue) {
        error_ = error;
        SetRegistryValue = Refuse;
    }
    ~StoreRefuses() { SetRegistryValue = saved_; }
    StoreRefuses(const StoreRefuses&) = delete;
    StoreRefuses& operator=(const StoreRefuses&) = delete;

private:
    static LONG WINAPI Refuse(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD) { return error_; }
    static inline LONG error_ = ERROR_ACCESS_DENIED;
    SetValueCall saved_;
};

}  // namespace kesomaru
