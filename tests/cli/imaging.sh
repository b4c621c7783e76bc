#!/bin/sh
# Black-box test of "papyra inspect" and "papyra convert".
# Usage: imaging.sh PAPYRA TESTDATA
set -u
papyra=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
tab=$(printf '\t')

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_output "DESCRIPTION" "EXPECTED" ACTUAL
expect() {
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# inspect: one line per file, kind, width, height, colour text.
out=$("$papyra" inspect "$data/bmpsuite/g/pal4.bmp" "$data/jpeg/gray_320x240.jpg" \
    "$work/none.gif" 2>"$work/err")
expect "inspect status" 0 $?
expect "inspect lines" "1${tab}127${tab}64${tab}16 colors
2${tab}320${tab}240${tab}Truecolor
0${tab}0${tab}0${tab}Unknown" "$out"
[ -s "$work/err" ] && fail "inspect wrote errors for good files"

# A file that cannot be inspected: kind, 0, 0, Unknown; the error on stderr; status 1.
out=$("$papyra" inspect "$data/bmpsuite/b/shortfile.bmp" "$data/bmpsuite/g/rgb24.bmp" \
    "$data/jpeg/random_bytes.jpg" 2>"$work/err")
expect "inspect failure status" 1 $?
expect "inspect failure lines" "1${tab}0${tab}0${tab}Unknown
1${tab}127${tab}64${tab}Truecolor
2${tab}0${tab}0${tab}Unknown" "$out"
expect "inspect error lines" 2 "$(wc -l <"$work/err" | tr -d ' ')"
grep -q "shortfile.bmp" "$work/err" || fail "the error does not name the file"

"$papyra" inspect >/dev/null 2>&1
expect "inspect without files" 2 $?

# convert: BMP in its own format, or 24 bits with --bpp 24, or JPEG by extension.
"$papyra" convert "$data/bmpsuite/g/pal8.bmp" "$work/own.bmp" || fail "convert to own format"
"$papyra" convert --bpp 24 "$data/bmpsuite/g/pal8.bmp" "$work/wide.bmp" || fail "convert --bpp 24"
"$papyra" convert "$data/jpeg/baseline_420_320x240.jpg" "$work/photo.JPEG" || fail "convert to JPEG"
"$papyra" convert "$work/photo.JPEG" "$work/photo.bmp" || fail "convert JPEG to BMP"
out=$("$papyra" inspect "$work/own.bmp" "$work/wide.bmp" "$work/photo.JPEG" "$work/photo.bmp")
expect "converted files" "1${tab}127${tab}64${tab}256 colors
1${tab}127${tab}64${tab}Truecolor
2${tab}320${tab}240${tab}Truecolor
1${tab}320${tab}240${tab}Truecolor" "$out"
# Converting a BMP in its own format again gives the same bytes.
"$papyra" convert "$work/own.bmp" "$work/again.bmp" && cmp -s "$work/own.bmp" "$work/again.bmp" ||
    fail "BMP round trip changed the file"
# Pixels survive the own-format conversion: the 24-bit copy of both is identical.
"$papyra" convert --bpp 24 "$work/own.bmp" "$work/wide2.bmp" && cmp -s "$work/wide.bmp" "$work/wide2.bmp" ||
    fail "24-bit conversions differ"

"$papyra" convert "$data/bmpsuite/b/badrle.bmp" "$work/bad.bmp" 2>/dev/null
expect "convert of a bad file" 1 $?
[ -e "$work/bad.bmp" ] && fail "a failed conversion left an output file"
"$papyra" convert --bpp 16 "$data/bmpsuite/g/pal8.bmp" "$work/x.bmp" 2>/dev/null
expect "convert --bpp 16" 2 $?
"$papyra" convert --bpp "" "$data/bmpsuite/g/pal8.bmp" "$work/x.bmp" 2>/dev/null
expect "convert with an empty --bpp" 2 $?
"$papyra" convert "$data/bmpsuite/g/pal8.bmp" 2>/dev/null
expect "convert without output" 2 $?

# A FIFO as the output, in place or behind a link, is refused and stays a FIFO.
mkfifo "$work/out.fifo"
ln -s out.fifo "$work/link.jpg"
for target in "$work/out.fifo" "$work/link.jpg"; do
    timeout 10 "$papyra" convert "$data/jpeg/baseline_420_320x240.jpg" "$target" 2>/dev/null
    expect "convert into $target" 1 $?
done
[ -p "$work/out.fifo" ] || fail "convert replaced the FIFO"

[ "$failures" -eq 0 ] && echo "all imaging verb checks passed"
exit $((failures != 0))
