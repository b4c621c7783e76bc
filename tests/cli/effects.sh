#!/usr/bin/env bash
# Black-box test of the editor verbs: effect, filter, rotate, flip, rgb, crop.
# Usage: effects.sh PAPYRA TESTDATA
DATA=$(realpath "$2")
source "$(dirname "$0")/common.sh"

rgb24=$DATA/bmpsuite/g/rgb24.bmp   # 127x64, 24 bits
pal8=$DATA/bmpsuite/g/pal8.bmp     # 127x64, 256 colours
photo=$DATA/jpeg/baseline_420_320x240.jpg
"$PAPYRA" convert --bpp 24 "$rgb24" plain.bmp || fail "convert"

# Invert twice gives the picture back; the output is a 24-bit BMP.
"$PAPYRA" effect Invert "$rgb24" once.bmp && "$PAPYRA" effect Invert once.bmp twice.bmp ||
  fail "effect Invert"
expect_same "invert twice" plain.bmp twice.bmp
cmp -s plain.bmp once.bmp && fail "invert changed nothing"

# Every run starts the generator at seed 0, so noise repeats exactly.
"$PAPYRA" effect AddColorNoise 60 "$rgb24" noise1.bmp && "$PAPYRA" effect AddColorNoise 60 "$rgb24" noise2.bmp ||
  fail "effect AddColorNoise"
expect_same "noise repeats" noise1.bmp noise2.bmp

# The filter verb maps the slider: Posterize at slider 1 is level 3, Anti
# alias at slider 2 runs twice, Spotlight at 3 is (3, 3, 3, 30, 30).
"$PAPYRA" filter 20 1 "$rgb24" f1.bmp && "$PAPYRA" effect Posterize 3 "$rgb24" e1.bmp || fail "posterize"
expect_same "filter 20 1" f1.bmp e1.bmp
"$PAPYRA" filter 3 2 "$rgb24" f2.bmp && "$PAPYRA" effect AntiAlias "$rgb24" a1.bmp &&
  "$PAPYRA" effect AntiAlias a1.bmp e2.bmp || fail "anti alias"
expect_same "filter 3 2" f2.bmp e2.bmp
"$PAPYRA" filter 16 3 "$rgb24" f3.bmp && "$PAPYRA" effect SpotLight 3 3 3 30 30 "$rgb24" e3.bmp || fail "spotlight"
expect_same "filter 16 3" f3.bmp e3.bmp

# A JPEG in, a JPEG out by the output's extension.
"$PAPYRA" effect GaussianBlur 2 "$photo" blur.JPG || fail "effect to JPEG"
expect_output "JPEG written" "2	320	240	Truecolor" "$PAPYRA" inspect blur.JPG

# Rotation keeps the pixel format; four turns give the picture back.
"$PAPYRA" rotate "$pal8" r1.bmp || fail "rotate"
expect_output "rotated size" "1	64	127	256 colors" "$PAPYRA" inspect r1.bmp
"$PAPYRA" rotate r1.bmp r2.bmp && "$PAPYRA" rotate r2.bmp r3.bmp && "$PAPYRA" rotate r3.bmp r4.bmp ||
  fail "rotate again"
"$PAPYRA" convert "$pal8" pal8.bmp
expect_same "four turns" pal8.bmp r4.bmp

# Flips twice, RGB with no offsets.
"$PAPYRA" flip h "$rgb24" h1.bmp && "$PAPYRA" flip h h1.bmp h2.bmp || fail "flip h"
expect_same "flip h twice" plain.bmp h2.bmp
"$PAPYRA" flip v "$rgb24" v1.bmp && "$PAPYRA" flip v v1.bmp v2.bmp || fail "flip v"
expect_same "flip v twice" plain.bmp v2.bmp
"$PAPYRA" rgb 0 0 0 "$rgb24" same.bmp || fail "rgb"
expect_same "rgb 0 0 0" plain.bmp same.bmp

# Crop to a rectangle; in the picture's own format.
"$PAPYRA" crop 10 20 110 50 "$pal8" cut.bmp || fail "crop"
expect_output "cropped size" "1	100	30	256 colors" "$PAPYRA" inspect cut.bmp

# Errors: usage mistakes exit 2, failures exit 1, and no output is written.
expect_error "unknown effect" "$PAPYRA" effect Blur "$rgb24" x.bmp
expect_error "missing parameter" "$PAPYRA" effect Contrast "$rgb24" x.bmp
expect_error "extra parameter" "$PAPYRA" effect Invert 3 "$rgb24" x.bmp
expect_error "filter number" "$PAPYRA" filter 21 5 "$rgb24" x.bmp
expect_error "filter slider" "$PAPYRA" filter 4 0 "$rgb24" x.bmp
expect_error "flip direction" "$PAPYRA" flip d "$rgb24" x.bmp
expect_error "rgb range" "$PAPYRA" rgb 256 0 0 "$rgb24" x.bmp
expect_error "inverted crop" "$PAPYRA" crop 50 0 10 10 "$rgb24" x.bmp
expect_error "missing input" "$PAPYRA" effect Invert missing.bmp x.bmp
"$PAPYRA" crop 0 0 2 8 "$rgb24" narrow.bmp || fail "narrow crop"
expect_error "fish eye division by zero" "$PAPYRA" effect FishEye 1 narrow.bmp x.bmp
[ -e x.bmp ] && fail "a failed verb wrote its output"

finish
