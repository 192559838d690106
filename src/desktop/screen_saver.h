// The screen-saver proxy: starts the saver named in System.ini now or opens its
// settings, and, on every clock tick while ScreenSaver is on, watches the pointer and
// the system's last input (the keys themselves where the system cannot tell) and starts
// the saver after Windows' idle time without change.
#pragma once

namespace kesomaru {

// SaverActive and SaverTimeout from Windows' "Control Panel\desktop"; a key that cannot
// be opened leaves them as they were.
void ReadSaverSettings();

// Mode 0 starts the saver ("/s"), any other mode opens its settings ("/c"). Only a path
// ending in SCR is started; whether Windows has the saver enabled does not matter here.
void StartSaver(int mode);

// One clock tick of the idle watch.
void SaverIdleWatch();

// A fresh watch, as at start: no stretch under way and an empty snapshot.
void ResetIdleWatch();

}  // namespace kesomaru
