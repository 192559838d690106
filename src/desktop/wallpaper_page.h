// The wallpaper page of the preparation dialog: a picture chosen with the drive,
// directory and file lists, shown in a scaled model of the screen, placed tiled, centred,
// freely or not at all, and applied as the desktop wallpaper. JPEG and GIF pictures
// become a BMP file of the program's own first.
#pragma once

#include "ui/buttons.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/file_lists.h"
#include "ui/form.h"
#include "ui/picture_box.h"
#include "ui/ranges.h"
#include "ui/text_box.h"

#include <functional>
#include <string>

namespace kesomaru {

// The file the wallpaper page writes a converted picture to: in the program's directory,
// or, when that cannot be written, in the program's folder of the user's application data.
extern const wchar_t kImportedWallpaperName[];

class WallpaperPage {
public:
    // The page's controls, placed in the given frame of the dialog (twips from its corner).
    // firstTabIndex: the page's first place in the form's tab order; -1: after the controls
    // made before it.
    WallpaperPage(ui::Form& form, ui::Frame& TOVURI_P4_Wall, int firstTabIndex = -1);
    WallpaperPage(const WallpaperPage&) = delete;
    WallpaperPage& operator=(const WallpaperPage&) = delete;

    // The page's labels are drawn by the form, not by the frame: they show and hide here,
    // with the page.
    void SetLabelsVisible(bool on);

    // Reads the desktop settings and shows them: at the dialog's load and whenever the
    // user leaves the page (what was not applied is dropped). The wallpaper's picture is
    // not read here: decoding it may be slow, and most openings never show the page.
    void Prepare();
    // The page comes into view: the prepared wallpaper's picture is read now, once.
    void PageShown();
    // Loads the preview: the file chosen in the file list, or the one in the name box.
    void LoadPreview(bool fromFileList);
    // The apply button.
    void Apply();
    // Chooses a placement (0 tile, 1 centre, 2 free, 3 none) and runs its rule.
    void SelectPlacement(int index);
    int placement() const { return Placement().selected(); }

    // Decodes a JPEG ("JPG") or GIF ("GIF") file into a picture box, which takes the
    // picture's size in twips; true when the picture was decoded. Unset, such files load
    // nothing.
    std::function<bool(const std::wstring& kind, ui::PictureBox& box, const std::wstring& path)> importPicture;
    // The plug-ins' information boxes (Shift+Ctrl with the right button on the file list).
    std::function<void()> showPluginInfo;

    // Where the picture stands in the model, in twips, and whether it shows.
    struct Placed {
        double left = 0, top = 0, width = 0, height = 0;
        bool visible = true;
    };
    const Placed& picture() const { return image_; }
    double modelWidth() const { return WallPicture1.width(); }
    double modelHeight() const { return WallPicture1.height(); }
    // The pointer dragging over the model (free placement), in model twips.
    void DragTo(double x, double y);

    // Every control of the page is built from its table and found by its name (and index
    // in its array); these are what a row cannot make: the lists, kept in step, and the
    // picture boxes.
    template <typename C>
    C& Get(const wchar_t* name, int index = -1) const {
        return controls_.Get<C>(name, index);
    }
    const ui::ControlSet& controls() const { return controls_; }
    // The placement options WallOption1(0) to (3).
    ui::OptionGroup& Placement() const { return controls_.Group(L"WallOption1"); }
    ui::DriveList WallDrive1;
    ui::DirList WallDir1;
    ui::FileList WallFile1;
    ui::PictureBox WallPicture1;
    ui::PictureBox Open;  // the loaded picture at its own size, never shown

private:
    void PlaceModel();
    void ReadDesktopSettings();
    void PlacementChosen(int index);
    void BarChanged(bool horizontal);
    void CentrePicture();
    void Render();
    void DriveChanged();
    void DriveRefused(const std::wstring& error);
    bool LoadBitmapFile(const std::wstring& path);
    std::wstring SaveImported();

    ui::Form& form_;
    ui::ControlSet controls_;
    Placed image_;
    void SayDriveRefused(const std::wstring& error);
    ui::DriveDirFiles lists_{WallDrive1, WallDir1, &WallFile1, [this](const std::wstring& e) { SayDriveRefused(e); }};
    bool previewPending_ = false;  // prepared, its picture not read yet
    std::wstring previewOf_;       // the file whose picture Open holds; empty when none

};

}  // namespace kesomaru
