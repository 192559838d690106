// The program's commands, reached from the menu, the balloon's keys and the special moves.
#pragma once

namespace kesomaru {

// The about box: a balloon that is up closes first.
void ShowAboutCommand();

}  // namespace kesomaru
