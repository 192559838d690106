// The close-down of the program: the character window's query-unload.
#pragma once

namespace kesomaru {

class TovuriC;

// How the close-down saves what changed since the last save.
enum class CloseSave {
    SayFailure,  // closed from outside: saved, and a box says when the store cannot be written
    Quiet,       // Windows is ending the session: saved, no box
    Done,        // saved already (the session's end was announced, or an exit command saved)
};

// The settings saved, every dialog closed, the farewell, the other windows unloaded, the
// tray icon removed.
void CloseDown(TovuriC& c, CloseSave save);

// Ends the program at once after an exit command said its farewell: the windows close
// without a second farewell or save, and the message loop ends.
void EndProgramNow();

}  // namespace kesomaru
