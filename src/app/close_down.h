// The close-down of the program: the character window's query-unload.
#pragma once

namespace kesomaru {

class TovuriC;

// Farewell, the other windows unloaded, the tray icon removed. Nothing is saved here.
void CloseDown(TovuriC& c);

}  // namespace kesomaru
