// sample_wallpapers FOLDER: writes the suite's sample wallpapers, computed
// pictures saved with the suite's own JPEG encoder, into FOLDER.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/ImageFile.h"

using namespace papyra;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double red, green, blue;  // 0..1
};

// Linear blend with t clamped, so any t outside 0..1 returns a or b. For example, t 0.25 between
// red 0 and red 1 gives 0.25.
Colour Mix(const Colour& a, const Colour& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
            a.blue + (b.blue - a.blue) * t};
}

double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

std::uint8_t Channel(double value) {
    // The value is clamped, then rounded to nearest, so 0.5 × 255 = 127.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Fills a picture with shade(u, v), u and v running over 0..1 across and down.
Bitmap Paint(int width, int height, const std::function<Colour(double, double)>& shade) {
    Bitmap picture(width, height, PixelFormat::Bpp24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = picture.row(y);
        // Sampling at pixel centres keeps u and v strictly inside 0..1; at height 768, row 0 has v
        // = 0.5/768 ≈ 0.00065.
        const double v = (y + 0.5) / height;
        for (int x = 0; x < width; ++x, p += 3) {
            const Colour c = shade((x + 0.5) / width, v);
            p[0] = Channel(c.blue);
            p[1] = Channel(c.green);
            p[2] = Channel(c.red);
        }
    }
    return picture;
}

// A night-blue sky warming to orange at the horizon, with a soft sun.
Colour Dawn(double u, double v) {
    const Colour top{0.05, 0.08, 0.25}, middle{0.45, 0.25, 0.45}, horizon{0.98, 0.62, 0.30};
    // The sky splits at v 0.55. Above that point it blends from top to middle, and below it from
    // middle to horizon. Both sides give middle exactly at 0.55, so there is no seam.
    Colour sky = v < 0.55 ? Mix(top, middle, Smooth(v / 0.55))
                          : Mix(middle, horizon, Smooth((v - 0.55) / 0.45));
    // The horizontal offset is scaled by 4/3, the 1024×768 aspect ratio, so the glow centred at u
    // 0.68, v 0.78 comes out round rather than stretched.
    const double dx = (u - 0.68) * 4.0 / 3.0, dy = v - 0.78;
    // The glow is a Gaussian: 1 at the centre and about 0.37 at a distance of √0.012 ≈ 0.11.
    const double glow = std::exp(-(dx * dx + dy * dy) / 0.012);
    return Mix(sky, {1.0, 0.92, 0.70}, glow);
}

// Layered teal swells, lighter towards the top.
Colour Waves(double u, double v) {
    const Colour deep{0.02, 0.20, 0.30}, light{0.55, 0.85, 0.82};
    double level = 0;
    for (int band = 0; band < 6; ++band) {
        // Six crests start at v 0.15 and step by 0.15, each wobbling by ±0.035 with its own
        // frequency and phase.
        const double crest =
            0.15 + band * 0.15 + 0.035 * std::sin(2 * kPi * (u * (1.2 + 0.3 * band) + 0.17 * band));
        // Each crest adds up to 0.16 over a 0.05-wide step around it, so below all six crests the
        // level reaches 0.96 and the colour is almost deep.
        level += 0.16 * Smooth((v - crest) / 0.05 + 0.5);
    }
    return Mix(light, deep, level);
}

// Green and violet curtains of light over a dark sky.
Colour Aurora(double u, double v) {
    const Colour night{0.02, 0.03, 0.10};
    const double fold = 0.35 + 0.08 * std::sin(2 * kPi * (u * 1.5 + 0.1)) +
                        0.04 * std::sin(2 * kPi * (u * 3.7 + 0.4));
    // The curtain is a Gaussian of width 0.16 around the fold line, and its brightness varies
    // across u between 0.4 and 1.0.
    const double curtain = std::exp(-std::pow((v - fold) / 0.16, 2)) *
                           (0.7 + 0.3 * std::sin(2 * kPi * (u * 5.0 + 0.3 * std::sin(6 * u))));
    const Colour light =
        Mix({0.25, 0.95, 0.55}, {0.60, 0.30, 0.85}, Smooth((fold - v) / 0.2 + 0.5));
    // Smooth(1.4 - v) stays at 1 down to v 0.4 and then fades to 0.352 at the bottom, dimming the
    // lower curtains.
    return Mix(night, light, curtain * 0.9 * Smooth(1.4 - v));
}

// Soft pastel plasma from a few crossing sine fields.
Colour Pastel(double u, double v) {
    const double a = std::sin(2 * kPi * (u * 1.3 + v * 0.4));
    const double b = std::sin(2 * kPi * (v * 1.1 - u * 0.5) + 1.0);
    const double c = std::sin(2 * kPi * std::hypot(u - 0.3, v - 0.6) * 1.6);
    // a, b and c each lie in −1..1, so t lies in 0..1.
    const double t = (a + b + c + 3) / 6;
    // The three channel sines are a third of a turn apart around a light base; red, for instance,
    // spans 0.65..0.95.
    return {0.80 + 0.15 * std::sin(2 * kPi * t), 0.78 + 0.15 * std::sin(2 * kPi * (t + 0.33)),
            0.85 + 0.12 * std::sin(2 * kPi * (t + 0.66))};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: sample_wallpapers FOLDER\n");
        return 2;
    }
    // A folder given with a trailing slash ends up with a doubled slash, which POSIX paths accept.
    const std::string folder = std::string(argv[1]) + "/";
    // The first save that fails stops the rest; files already written stay in place.
    try {
        SavePictureAsJpeg(Paint(1024, 768, Dawn), folder + "Dawn.jpg");
        SavePictureAsJpeg(Paint(1024, 768, Waves), folder + "Waves.jpg");
        SavePictureAsJpeg(Paint(1280, 1024, Aurora), folder + "Aurora.jpg");
        SavePictureAsJpeg(Paint(1280, 1024, Pastel), folder + "Pastel.jpg");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sample_wallpapers: %s\n", error.what());
        return 1;
    }
    return 0;
}
