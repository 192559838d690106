/*
 * Holds the program's single key handler; installing another replaces it, and an empty one answers
 * false.
 */
#include "ui/function_keys.h"

#include <utility>

namespace kesomaru {

namespace {
std::function<bool(int, int)> g_keys;
}

void InstallFunctionKeys(std::function<bool(int, int)> keys) { g_keys = std::move(keys); }

bool FunctionKeys(int vk, int shift) { return g_keys && g_keys(vk, shift); }

}  // namespace kesomaru
