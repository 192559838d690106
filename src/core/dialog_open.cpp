/*
 * Keeps a plain count of live guards; a guard subtracts itself only while the generation it was
 * built in is current.
 */
#include "core/dialog_open.h"

namespace kesomaru {

namespace {

int g_open = 0;
unsigned g_generation = 0;

}  // namespace

DialogOpenGuard::DialogOpenGuard() : generation_(g_generation) { ++g_open; }

DialogOpenGuard::~DialogOpenGuard() {
    if (generation_ == g_generation && g_open > 0) --g_open;
}

bool AnyDialogOpen() { return g_open > 0; }

void ForgetOpenDialogs() {
    g_open = 0;
    ++g_generation;
}

}  // namespace kesomaru
