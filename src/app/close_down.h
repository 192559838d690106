// The close-down of the program: the character window's query-unload.
#pragma once

namespace kesomaru {

class TovuriC;

// Farewell, the other windows unloaded, the tray icon removed. Nothing is saved here.
void CloseDown(TovuriC& c);

// Ends the program at once after an exit command said its farewell: the windows close
// without a second farewell and the message loop ends.
void EndProgramNow();

}  // namespace kesomaru
