// Image verbs: inspect image files, convert between BMP and JPEG.
#include <algorithm>
#include <exception>
#include <iostream>

#include "cli/Verbs.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"

namespace papyra::cli {
namespace {

// Every file gets a line, even a failed one. For a failed file, its kind is taken from the name
// alone, with 0, 0 and "Unknown" for width, height and colours; the error goes to standard error,
// the status becomes 1, and the remaining files are still inspected.
int RunInspect(const Args& args, PlatformServices&) {
    if (args.empty()) throw UsageError{"name at least one file"};
    int status = 0;
    for (const std::string& file : args) {
        ImageInfo info;
        try {
            info = InspectImage(file);
        } catch (const std::exception& e) {
            info = ImageInfo{ImageKindOf(file), 0, 0, "Unknown"};
            std::cerr << "papyra inspect: " << e.what() << "\n";
            status = 1;
        }
        std::cout << info.kind << '\t' << info.width << '\t' << info.height << '\t' << info.colors
                  << '\n';
    }
    return status;
}

int RunConvert(const Args& arguments, PlatformServices&) {
    Args args = arguments;
    // wide records whether --bpp was given at all; its value must then be exactly 24 before the
    // two file names are counted.
    const bool wide = std::find(args.begin(), args.end(), "--bpp") != args.end();
    if (wide) ParseInteger(TakeOption(args, "--bpp"), 24, 24, "--bpp");
    if (args.size() != 2) throw UsageError{"name one input and one output file"};
    const std::string& in = args[0];
    const std::string& out = args[1];
    // Only the input's name is checked; an output that is not .jpg or .jpeg is written as BMP.
    if (ImageKindOf(in) == kImageNone) throw PapyraError(in + ": not a .bmp, .jpg or .jpeg file.");
    Bitmap picture;
    LoadImageAsBitmap(in, picture);
    if (ImageKindOf(out) == kImageJpeg) {
        SavePictureAsJpeg(picture, out);
    } else {
        // The 24-bit conversion applies only on the BMP path; a JPEG output ignores --bpp.
        if (wide) picture.convertTo24();
        SavePictureAsBitmap(picture, out);
    }
    return 0;
}

const bool registered =
    RegisterVerb({"inspect",
                  "  inspect FILE...          kind, width, height and colours of each image,\n"
                  "                           tab-separated (exit 1 when any file fails)",
                  RunInspect}) &&
    RegisterVerb({"convert",
                  "  convert [--bpp 24] IN OUT\n"
                  "                           read IN (BMP or JPEG); write OUT as JPEG when it\n"
                  "                           ends in .jpg or .jpeg, else as BMP in the image's\n"
                  "                           own pixel format (24 bits with --bpp 24)",
                  RunConvert});

}  // namespace
}  // namespace papyra::cli
