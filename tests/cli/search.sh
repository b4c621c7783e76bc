#!/usr/bin/env bash
# Black-box tests of "papyra search" on a temporary tree.
source "$(dirname "$0")/common.sh"
T=$'\t'
export LC_ALL=C
SAMPLES="$(dirname "$PAPYRA")/wallpapers"
[ -f "$SAMPLES/Dawn.jpg" ] || { echo "no sample wallpapers in $SAMPLES" >&2; exit 1; }

mkdir -p tree/sub/deeper tree/.hidden tree/RECYCLED tree/recycled2
cp "$SAMPLES/Dawn.jpg" tree/Sunset.jpg                     # 1024*768
"$PAPYRA" crop 0 0 320 240 "$SAMPLES/Dawn.jpg" tree/sub/sun.bmp || fail "make sun.bmp"
"$PAPYRA" crop 0 0 1024 100 "$SAMPLES/Dawn.jpg" tree/sub/deeper/wide.bmp || fail "make wide.bmp"
cp tree/sub/sun.bmp tree/.hidden/sunny.bmp
cp tree/sub/sun.bmp tree/RECYCLED/sun-recycled.bmp
cp tree/sub/sun.bmp tree/recycled2/sun2.bmp
printf 'not a jpeg' > tree/broken.jpg
printf 'text' > tree/sun.txt
ROOT="$WORK/tree"

# Rows sorted for comparison (the tool prints them in the order the file system
# lists them).
search_sorted() { "$PAPYRA" search "$@" | sort; }

expect_output "name part, no sub-folders" "4${T}Sunset.jpg${T}1024*768${T}Large${T}Truecolor${T}$ROOT/" \
  search_sorted tree --name SUN
grep -qx "1 found" stderr.txt || fail "found count: $(cat stderr.txt)"

expect_output "sub-folders, hidden folders, recycled folders" "$ROOT/ Sunset.jpg
$ROOT/.hidden/ sunny.bmp
$ROOT/recycled2/ sun2.bmp
$ROOT/sub/ sun.bmp" \
  bash -c "'$PAPYRA' search tree --name sun --subfolders --hidden | awk -F'\t' '{print \$6, \$2}' | sort"
expect_output "hidden folders off" "Sunset.jpg sun.bmp sun2.bmp" \
  bash -c "'$PAPYRA' search tree --name sun --subfolders | cut -f2 | sort | xargs"

expect_output "filters" "wide.bmp" \
  bash -c "'$PAPYRA' search tree --subfolders --format bmp --width exactly 1024 --height at-most 100 | cut -f2"
expect_output "grouping small" "sun.bmp sun2.bmp wide.bmp" \
  bash -c "'$PAPYRA' search tree --subfolders --grouping small | cut -f2 | sort | xargs"
expect_output "invalid images" "0${T}broken.jpg${T}0*0${T}N/A${T}Unknown${T}$ROOT/" \
  search_sorted tree --validity invalid

# A library file marks its files as in the library (odd icons) and is what a
# library scan reads.
printf '#FN#%s#FN##DM#1*1#DM##CL#x#CL##IN#Auto#IN##DP#Auto#DP#\r\n' "$ROOT/Sunset.jpg" > lib.wlf
printf '#FN#%s#FN##DM#1*1#DM##CL#x#CL##IN#Hello#IN##DP#Tiled#DP#\r\n' "$ROOT/sub/sun.bmp" >> lib.wlf
printf '#FN#%s#FN##DM#1*1#DM##CL#x#CL##IN#(Append) AUTO#IN##DP#Auto#DP#\r\n' "$ROOT/gone.jpg" >> lib.wlf
expect_output "in-library bit" "5 Sunset.jpg" \
  bash -c "'$PAPYRA' search tree --name sunset --library lib.wlf | cut -f1,2 | tr '\t' ' '"
expect_output "library scan by inscription" "5${T}Sunset.jpg${T}1024*768${T}Large${T}Truecolor${T}$ROOT/
1${T}gone.jpg${T}0*0${T}N/A${T}Unknown${T}$ROOT/" \
  "$PAPYRA" search --scan-library lib.wlf --inscription auto
expect_output "library scan by display" "3 sun.bmp 320*240" \
  bash -c "'$PAPYRA' search --scan-library lib.wlf --display tiled | cut -f1-3 | tr '\t' ' '"

# A tab or line break in a file name prints escaped and keeps the row on its line.
mkdir -p odd
cp tree/sub/sun.bmp "odd/tab${T}bed
name.bmp"
expect_output "control characters escaped" "2${T}tab\\tbed\\nname.bmp${T}320*240${T}Small${T}Truecolor${T}$WORK/odd/" \
  "$PAPYRA" search odd

expect_output "missing folder" "" "$PAPYRA" search tree/none
grep -qx "0 found" stderr.txt || fail "missing folder count: $(cat stderr.txt)"

expect_error "no folder" "$PAPYRA" search
expect_error "two folders" "$PAPYRA" search tree tree
expect_error "bad format" "$PAPYRA" search tree --format gif
expect_error "width without pixels" "$PAPYRA" search tree --width exactly
expect_error "bad width test" "$PAPYRA" search tree --width about 100
expect_error "library with a library scan" "$PAPYRA" search --scan-library lib.wlf --library lib.wlf
expect_error "unreadable library" "$PAPYRA" search tree --library none.wlf
finish
