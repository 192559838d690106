#include "preparation/icon_picker.h"

namespace kesomaru {

// Placeholder until the picker lands: every showing counts as cancelled.
void ShowIconPicker(HICON) { PickerCancelled = L"True"; }

}  // namespace kesomaru
