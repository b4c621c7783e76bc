#pragma once

#include <cstddef>
#include <cstdint>

// Row loops of the colour effects written with 512-bit vector instructions,
// chosen at run time on processors that have them (AVX-512 F, BW and VBMI).
// Each gives exactly the bytes of the plain loop it replaces.
namespace papyra::effects::wide {

// True when the processor and the system support the loops below and they
// are not switched off.
bool Available();
// Switches the loops below off (or on again), so that tests can compare the
// plain loops on any machine.
void SetSwitchedOff(bool off);

// p[i] := table[p[i]] for i < bytes.
void TableRow(std::uint8_t* p, std::size_t bytes, const std::uint8_t* table);

// The generator's seeds of 32 consecutive draws, and the step that moves
// every one of them 32 draws on: seed := seed * multiplier + increment.
struct SeedLanes {
    std::uint32_t seed[32];
    std::uint32_t multiplier;
    std::uint32_t increment;
};

// Colour noise on the first `blocks` * 32 bytes of a row: byte i gets draw i
// (seeds in `lanes`, advanced in place), v := ClampByte(v + draw - half).
// Needs 0 <= half and draws below 2^30.
void ColourNoiseBlocks(std::uint8_t* p, std::size_t blocks, SeedLanes& lanes, std::uint32_t n,
                       std::int32_t half);

// Mono noise on the first `blocks` * 32 pixels of a row: pixel x gets draw x
// on all three bytes.
void MonoNoiseBlocks(std::uint8_t* p, std::size_t blocks, SeedLanes& lanes, std::uint32_t n,
                     std::int32_t half);

// Saturation of `pixels` pixels, for 0 <= amount <= 257: g := (B + G + R)
// div 3, v := ClampByte(g + ((v - g) * amount) div 255).
void SaturationRow(std::uint8_t* p, std::size_t pixels, int amount);

// Gray scale of `pixels` pixels: all three bytes := the exact rounding (halves
// to even) of (30 R + 59 G + 11 B) / 100.
void GreyRow(std::uint8_t* p, std::size_t pixels);

// Solorize of `pixels` pixels: a pixel whose B + G + R exceeds `bound`
// (-1 <= bound <= 765) is inverted.
void SolorizeRow(std::uint8_t* p, std::size_t pixels, int bound);

}  // namespace papyra::effects::wide
