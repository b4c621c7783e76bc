/*
 * Maps a point in the search window's filter area to a fixed description by table lookup: x must
 * lie in 20..336, and y picks the first band whose inclusive top..bottom range holds it.
 */
#include "hubmain/seekwell/SeekwellDescriptions.h"

namespace papyra {

namespace {

struct Band {
    int top;
    int bottom;
    OptionDescription description;
};

// The bands follow each other without gaps, so every y from 191 to 378 finds a text; y = 230 falls
// in 221..255 and gives Validity.
constexpr Band kBands[] = {
    {191,
     220,
     {"Image formats",
      "Limit the search to selected image formats. Two most popular image formats of wallpaper "
      "file on PC -- Bitmap (*.bmp) and JPEG (*.jpeg, *.jpg) are supported. Use this option to "
      "filter some undesired result."}},
    {221,
     255,
     {"Validity",
      "Seekwell will check validity of the wallpaper files. This option is especially useful "
      "when you do not want to include invalid wallpaper, or you want to find all invalid "
      "wallpapers and remove them at one time."}},
    {256,
     313,
     {"Dimensions",
      "Seekwell will filter out image files that do not satisfy the combined factor of width "
      "and height. You may also choose \"ignore\" to turn off this feature."}},
    {314,
     345,
     {"Grouping",
      "This option enables you to search LARGE or SMALL wallpapers only. Grouping of wallpaper "
      "is defined in \"settings - grouping\". You may also choose \"all wallpapers\" to include "
      "all."}},
    {346,
     378,
     {"Hidden folders",
      "This allows you to search for image files in hidden folders, such as the files in "
      "Internet Explorer Cache (i.e. Temporary Internet Files). Only applicable if you are "
      "searching the disks."}},
};

}  // namespace

const OptionDescription* DescriptionAt(int x, int y) {
    // Points left or right of the area return nullptr whatever y is, such as x = 10.
    if (x < 20 || x > 336) return nullptr;
    for (const Band& band : kBands)
        if (y >= band.top && y <= band.bottom) return &band.description;
    return nullptr;
}

}  // namespace papyra
