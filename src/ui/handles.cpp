/*
 * Keeps one running tally per handle kind, in an array sized by Count_ and indexed by enum value.
 */
#include "ui/handles.h"

#include <array>

namespace kesomaru::ui {

namespace {
std::array<int, static_cast<size_t>(HandleKind::Count_)> g_live{};
}

int LiveHandles(HandleKind kind) { return g_live[static_cast<size_t>(kind)]; }
void CountHandle(HandleKind kind, int delta) { g_live[static_cast<size_t>(kind)] += delta; }

}  // namespace kesomaru::ui
