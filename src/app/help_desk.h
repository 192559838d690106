// Help for the whole program: the program's own viewer behind the help side of the seam.
#pragma once

namespace kesomaru {

// Makes the help viewer the program's help (the seam's help side).
void InstallHelpViewer();

// Opens the help file's contents page, owned by the character window.
void ShowHelpContents();

}  // namespace kesomaru
