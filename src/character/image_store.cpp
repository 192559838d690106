/*
 * Fills the picture slots from the built-in icons and can then replace slots 12 and 13 with the
 * user's files; filling again afterwards would overwrite those two.
 */
#include "character/image_store.h"

#include "character/patrol_state.h"
#include "core/state.h"
#include "ui/picture_file.h"

namespace kesomaru {

void FillImageStore() {
    // Slot pairs 0..17 and the icon resources they come from.
    static const int kResource[18] = {2, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 12, 13, 14, 15};
    for (int slot = 0; slot <= 17; ++slot) {
        ui::Picture p = ui::LoadIconResource(kResource[slot]);
        // A resource that fails to load keeps the slot's earlier picture.
        if (p) ImageStore[slot] = std::move(p);
    }
}

void LoadNewMemberIcons() {
    for (int i = 0; i <= 1; ++i) {
        ui::Picture p;
        if (ui::LoadFrameFile(ProfileNewIcons[i], ProfileNewIconsMirror != 0, p) == ui::FrameLoad::Loaded)
            ImageStore[12 + i] = std::move(p);
    }
}

}  // namespace kesomaru
