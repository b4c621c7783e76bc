#pragma once

#include <cmath>
#include <cstdint>

namespace papyra {

// 255 above 255, 0 below 0, else the value itself.
constexpr int ClampByte(std::int64_t i) {
    return i > 255 ? 255 : (i < 0 ? 0 : static_cast<int>(i));
}

// Integer division that truncates toward zero (C++'s own rule, named for the
// places where the effects rely on it: -7 div 3 is -2).
constexpr std::int64_t Div(std::int64_t a, std::int64_t b) {
    return a / b;
}

// Round to the nearest integer, exact halves to the even neighbour. Adding and
// subtracting 1.5 * 2^52 rounds in the FPU's default mode (nearest, ties to
// even) without a library call; larger magnitudes are integers already.
inline double RoundHalfEven(double x) {
    constexpr double kMagic = 6755399441055744.0;
    if (!(std::fabs(x) < 2251799813685248.0)) return x;
    return (x + kMagic) - kMagic;
}
inline float RoundHalfEven(float x) {
    constexpr float kMagic = 12582912.0f;
    if (!(std::fabs(x) < 4194304.0f)) return x;
    return (x + kMagic) - kMagic;
}

}  // namespace papyra
