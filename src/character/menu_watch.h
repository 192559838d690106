// A popup menu shown while the program could not take the foreground: the system gives
// it neither Escape nor a click in another program's window. While a watch lives, it
// looks for those itself and closes the menu.
#pragma once

#include <windows.h>

namespace kesomaru {

class LoneMenuWatch {
public:
    LoneMenuWatch();
    ~LoneMenuWatch();
    LoneMenuWatch(const LoneMenuWatch&) = delete;
    LoneMenuWatch& operator=(const LoneMenuWatch&) = delete;

private:
    UINT_PTR timer_ = 0;
};

}  // namespace kesomaru
