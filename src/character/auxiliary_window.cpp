#include "character/auxiliary_window.h"

#include <memory>

namespace kesomaru {

namespace {
std::unique_ptr<TovuriZ> g_aux;
}

TovuriZ::TovuriZ() : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(255, 255, 255), false}), TOVURIZ_IMG(*this) {
    TOVURIZ_IMG.SetStretch(true);
}

TovuriZ& AuxiliaryWindow() {
    if (!g_aux) g_aux = std::make_unique<TovuriZ>();
    g_aux->Load();
    return *g_aux;
}

bool AuxiliaryWindowLoaded() { return g_aux && g_aux->loaded(); }

void UnloadAuxiliaryWindow() {
    if (g_aux) g_aux->Unload();
    g_aux.reset();
}

}  // namespace kesomaru
