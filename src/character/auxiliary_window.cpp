#include "character/auxiliary_window.h"

#include <memory>

namespace kesomaru {

namespace {

std::unique_ptr<TovuriZ> g_aux;

// The picture at the window's corner; it has no size of its own until a zoom gives it one.
const ui::ControlRow kZoomTable[] = {
    // name           kind                 frame    index left top width height caption  font     tab
    {L"TOVURIZ_IMG",  ui::ControlKind::Image, nullptr, -1, 0,   0,  0,    0,     nullptr, nullptr, -1},
};

}  // namespace

TovuriZ::TovuriZ() : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(255, 255, 255), false}) {
    Build(kZoomTable);
    Get<ui::Image>(L"TOVURIZ_IMG").SetStretch(true);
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
