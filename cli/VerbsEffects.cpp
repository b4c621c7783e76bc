// Editor verbs: the 21 effects, the filter dialog's step, rotation, flips,
// RGB offsets and crop, each on one image file.
#include <array>
#include <string>

#include "cli/Verbs.h"
#include "effects/EditorImage.h"
#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "effects/TProEffectImage.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"

namespace papyra::cli {
namespace {

// The whole range of a 32-bit int, used as the bounds for the crop corners so that every value
// fitting such an int is accepted.
constexpr long long kIntMin = -2147483647LL - 1;
constexpr long long kIntMax = 2147483647LL;

// Loads IN as the editor does: ".bmp" as a bitmap, every other name as JPEG.
Bitmap Load(const std::string& in) {
    Bitmap picture;
    LoadPictureFile(in, picture);
    return picture;
}

// Writes OUT as JPEG when its name ends in .jpg or .jpeg, else as BMP.
void Save(const Bitmap& picture, const std::string& out) {
    if (ImageKindOf(out) == kImageJpeg)
        SavePictureAsJpeg(picture, out);
    else
        SavePictureAsBitmap(picture, out);
}

// ParseInteger is given the range and the name used in its messages. The narrowing cast keeps the
// value whenever min and max lie within int, as the literal bounds in this file do.
int Integer(const std::string& text, long long min, long long max, const char* what) {
    return static_cast<int>(ParseInteger(text, min, max, what));
}

// The arguments are NAME, one value for each of the effect's parameters, then IN and OUT, so their
// count must be the parameter count plus three. Invert, with no parameters, takes 3; SpotLight
// with AMOUNT LEFT TOP RIGHT BOTTOM takes 8, reading IN from args[6] and writing OUT to args[7].
int RunEffect(const Args& args, PlatformServices&) {
    if (args.empty()) throw UsageError{"name an effect"};
    const EffectInfo* effect = FindEffectByName(args[0]);
    if (effect == nullptr) {
        std::string names;
        for (const EffectInfo& e : EffectTable())
            names += std::string(names.empty() ? "" : ", ") + e.name;
        throw UsageError{"unknown effect \"" + args[0] + "\" (one of " + names + ")"};
    }
    const std::size_t count = effect->parameters.size();
    if (args.size() != count + 3) {
        std::string expected;
        // Each parameter name is preceded by a space, so an effect with none falls to the "no
        // parameters" text.
        for (const EffectParameter& p : effect->parameters) expected += std::string(" ") + p.name;
        throw UsageError{std::string(effect->name) + " takes" +
                         (expected.empty() ? std::string(" no parameters") : expected) +
                         ", then IN and OUT"};
    }
    // There are five zeroed slots, so every effect in the table must have at most five parameters;
    // only the first count are filled and passed on.
    std::array<int, 5> parameters{};
    for (std::size_t i = 0; i < count; ++i) {
        const EffectParameter& p = effect->parameters[i];
        // Parameter i sits at args[i + 1] because args[0] is the effect name, and each value is
        // checked against that parameter's own minimum and maximum.
        parameters[i] = Integer(args[i + 1], p.minimum, p.maximum, p.name);
    }
    TProEffectImage image(Load(args[count + 1]));
    // Reseeding just before the effect makes the noise effects give the same output on every run.
    SetRandomSeed(0);
    // The span holds exactly count values, so the unused slots never reach the effect.
    effect->call(image, std::span<const int>(parameters.data(), count));
    Save(image.picture(), args[count + 2]);
    return 0;
}

// NUMBER selects the filter 0..20 and SLIDER its slider value 1..100. The loaded file is handed to
// ApplyEffect as the saved picture, and whatever the empty image holds afterwards is written.
int RunFilter(const Args& args, PlatformServices&) {
    if (args.size() != 4) throw UsageError{"give NUMBER, SLIDER, IN and OUT"};
    const int number = Integer(args[0], 0, 20, "NUMBER");
    const int slider = Integer(args[1], 1, 100, "SLIDER");
    const Bitmap saved = Load(args[2]);
    TProEffectImage image;
    SetRandomSeed(0);
    ApplyEffect(number, slider, image, saved);
    Save(image.picture(), args[3]);
    return 0;
}

int RunRotate(const Args& args, PlatformServices&) {
    if (args.size() != 2) throw UsageError{"give IN and OUT"};
    Bitmap picture = Load(args[0]);
    RotateAnticlockwise(picture);
    Save(picture, args[1]);
    return 0;
}

// The direction word is checked before IN is read, so a wrong word fails without loading anything.
int RunFlip(const Args& args, PlatformServices&) {
    if (args.size() != 3 || (args[0] != "h" && args[0] != "v"))
        throw UsageError{"give h or v, then IN and OUT"};
    Bitmap picture = Load(args[1]);
    if (args[0] == "h")
        FlipHorizontally(picture);
    else
        FlipVertically(picture);
    Save(picture, args[2]);
    return 0;
}

int RunRgb(const Args& args, PlatformServices&) {
    if (args.size() != 5) throw UsageError{"give RED, GREEN, BLUE, IN and OUT"};
    const int red = Integer(args[0], -255, 255, "RED");
    const int green = Integer(args[1], -255, 255, "GREEN");
    const int blue = Integer(args[2], -255, 255, "BLUE");
    Bitmap picture = Load(args[3]);
    AdjustRGB(red, green, blue, picture);
    Save(picture, args[4]);
    return 0;
}

int RunCrop(const Args& args, PlatformServices&) {
    if (args.size() != 6) throw UsageError{"give LEFT, TOP, RIGHT, BOTTOM, IN and OUT"};
    // Braced initialisation evaluates the four parses left to right, so when several corners are
    // bad, the first one's error is reported.
    const EffectRect rect{
        Integer(args[0], kIntMin, kIntMax, "LEFT"), Integer(args[1], kIntMin, kIntMax, "TOP"),
        Integer(args[2], kIntMin, kIntMax, "RIGHT"), Integer(args[3], kIntMin, kIntMax, "BOTTOM")};
    // This is checked before loading, so an inverted rectangle fails without reading IN.
    if (IsCropRectInverted(rect))
        throw UsageError{"RIGHT must not be left of LEFT, nor BOTTOM above TOP"};
    const Bitmap picture = Load(args[4]);
    // CropPicture returns a new picture, and that is what gets saved; the loaded one stays const.
    Save(CropPicture(picture, rect), args[5]);
    return 0;
}

// Each verb is registered during static initialisation. The && chain stops at the first
// RegisterVerb that returns false, leaving the later verbs unregistered.
const bool registered =
    RegisterVerb({"effect",
                  "  effect NAME [PARAM...] IN OUT\n"
                  "                           run the effect NAME (Invert, AddColorNoise, ...,\n"
                  "                           GaussianBlur, SpotLight AMOUNT LEFT TOP RIGHT\n"
                  "                           BOTTOM, ...) on IN; write OUT as JPEG when it ends\n"
                  "                           in .jpg or .jpeg, else as BMP. Noise starts from\n"
                  "                           seed 0",
                  RunEffect}) &&
    RegisterVerb({"filter",
                  "  filter NUMBER SLIDER IN OUT\n"
                  "                           the editor's filter NUMBER (0 Invert .. 20\n"
                  "                           Posterize) at slider value SLIDER (1..100)",
                  RunFilter}) &&
    RegisterVerb(
        {"rotate", "  rotate IN OUT            turn a quarter turn anticlockwise", RunRotate}) &&
    RegisterVerb(
        {"flip", "  flip h|v IN OUT          mirror horizontally or vertically", RunFlip}) &&
    RegisterVerb({"rgb",
                  "  rgb RED GREEN BLUE IN OUT\n"
                  "                           add offsets (-255..255) to the channels",
                  RunRgb}) &&
    RegisterVerb({"crop",
                  "  crop LEFT TOP RIGHT BOTTOM IN OUT\n"
                  "                           keep the rectangle (right and bottom exclusive;\n"
                  "                           parts outside the picture come out black)",
                  RunCrop});

}  // namespace
}  // namespace papyra::cli
