#!/usr/bin/env bash
# Black-box tests of "papyra library".
source "$(dirname "$0")/common.sh"

line() {  # full path, dimensions, colors, inscription, display
  printf '#FN#%s#FN##DM#%s#DM##CL#%s#CL##IN#%s#IN##DP#%s#DP#' "$@"
}
T=$'\t'

# CR LF, LF and CR line ends, an empty line and a last line without an end.
{
  line /pics/sunset.jpg 800*600 Truecolor Auto Auto; printf '\r\n'
  line /pics/old.bmp 0*0 Unknown '(Append) Hi' Tiled; printf '\n'
  printf '\r'
  line /other/Small.BMP 320*240 '256 colors' Auto Stretched
} > a.wlf
expect_output "show" "2${T}sunset.jpg${T}800*600${T}Large${T}Truecolor${T}Auto${T}Auto${T}/pics/
0${T}old.bmp${T}0*0${T}N/A${T}Unknown${T}(Append) Hi${T}Tiled${T}/pics/
0${T}${T}${T}N/A${T}${T}${T}${T}
1${T}Small.BMP${T}320*240${T}Small${T}256 colors${T}Auto${T}Stretched${T}/other/" \
  "$PAPYRA" library show a.wlf

# Grouping follows the display rules of --settings.
"$PAPYRA" settings set rules.cfg MinWidth=100 MinHeight=100 || fail "settings for rules"
expect_output "show with settings" "Large
N/A
N/A
Large" bash -c "'$PAPYRA' library show a.wlf --settings rules.cfg | cut -f4"
expect_error "show with unreadable settings" "$PAPYRA" library show a.wlf --settings none.cfg

# Merge into a missing file creates it with CR LF lines; merging again replaces
# rows of known paths instead of adding them.
{ line /pics/sunset.jpg 1024*768 Highcolor Auto Auto; printf '\r\n'
  line /new/n.jpeg 10*10 Truecolor Auto Auto; printf '\r\n'; } > b.wlf
"$PAPYRA" library merge lib.wlf a.wlf || fail "merge into missing file"
"$PAPYRA" library merge lib.wlf b.wlf || fail "merge into existing file"
{
  line /pics/sunset.jpg 1024*768 Highcolor Auto Auto; printf '\r\n'
  line /pics/old.bmp 0*0 Unknown '(Append) Hi' Tiled; printf '\r\n'
  line '' '' '' '' ''; printf '\r\n'
  line /other/Small.BMP 320*240 '256 colors' Auto Stretched; printf '\r\n'
  line /new/n.jpeg 10*10 Truecolor Auto Auto; printf '\r\n'
} > expected.wlf
expect_same "merged file" lib.wlf expected.wlf

cp lib.wlf before.wlf
expect_error "merge a missing source" "$PAPYRA" library merge lib.wlf b.wlf missing.wlf
expect_same "failed merge leaves the file" lib.wlf before.wlf
expect_error "merge without a source" "$PAPYRA" library merge lib.wlf

# Sorting: dimensions (width, then height), reverse, format; bad keys write nothing.
expect_output "sort by dimensions" "/pics/old.bmp

/new/n.jpeg
/other/Small.BMP
/pics/sunset.jpg" bash -c "'$PAPYRA' library sort lib.wlf 1 && '$PAPYRA' library show lib.wlf | awk -F'\t' '{print \$8 \$2}'"
expect_output "sort reverse" "sunset.jpg Small.BMP n.jpeg  old.bmp" \
  bash -c "'$PAPYRA' library sort lib.wlf 7 && '$PAPYRA' library show lib.wlf | cut -f2 | xargs -d '\n' echo"
expect_output "sort by format" "0 0 1 2 2" \
  bash -c "'$PAPYRA' library sort lib.wlf -1 && '$PAPYRA' library show lib.wlf | cut -f1 | xargs"
cp lib.wlf before.wlf
for key in 8 -2 x 1.5 ''; do
  expect_error "sort key '$key'" "$PAPYRA" library sort lib.wlf "$key"
  expect_same "sort key '$key' leaves the file" lib.wlf before.wlf
done
expect_error "sort a missing file" "$PAPYRA" library sort missing.wlf 0
[ -e missing.wlf ] && fail "sort created a missing file"
expect_error "show a missing file" "$PAPYRA" library show missing.wlf
expect_error "show a folder" "$PAPYRA" library show .
expect_error "unknown sub-command" "$PAPYRA" library list lib.wlf

# An empty file is an empty library.
: > empty.wlf
expect_output "show empty" "" "$PAPYRA" library show empty.wlf
"$PAPYRA" library sort empty.wlf 0 || fail "sort empty"
[ -s empty.wlf ] && fail "sorted empty library is not empty"

# A tab or other control character in a file name prints escaped and keeps the
# columns apart.
line "/pics/tab${T}bed$(printf '\001')name.jpg" 1*1 Truecolor 'a\b' Auto > ctrl.wlf
expect_output "show escapes control characters" \
  "2${T}tab\\tbed\\x01name.jpg${T}1*1${T}Small${T}Truecolor${T}a\\\\b${T}Auto${T}/pics/" \
  "$PAPYRA" library show ctrl.wlf

# Files that are no library are refused whole, and nothing is merged.
cp lib.wlf before.wlf
printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00\n\n\n' > photo.jpg
iconv -f UTF-8 -t UTF-16 a.wlf > utf16.wlf
mkfifo fifo.wlf
for source in photo.jpg utf16.wlf fifo.wlf /dev/null; do
  expect_error "merge $source" timeout 10 "$PAPYRA" library merge lib.wlf "$source"
  expect_same "merge $source leaves the file" lib.wlf before.wlf
done
# Beyond the size cap (a sparse file: cheap to make) nothing is read.
cp a.wlf huge.wlf && truncate -s 65M huge.wlf
expect_error "show a huge file" "$PAPYRA" library show huge.wlf

# Under a file-size limit the write fails with a message; the old file stays.
for i in $(seq 50); do line "/pics/$i.jpg" 1*1 Truecolor Auto Auto; printf '\r\n'; done > many.wlf
expect_error "merge past the file-size limit" bash -c "ulimit -f 2; exec '$PAPYRA' library merge lib.wlf many.wlf"
expect_same "failed write leaves the file" lib.wlf before.wlf
[ -z "$(find . -name '.lib.wlf.*')" ] || fail "a failed write left a temporary file"

# Statistics of a.wlf, in the chart's order: by count, ties in table order.
expect_output "stats format" "Total files: 4
Invalid${T}2${T}Invalid 2 (50%)
Bitmap${T}1${T}Bitmap 1 (25%)
Jpeg${T}1${T}Jpeg 1 (25%)" "$PAPYRA" library stats a.wlf --base format
expect_output "stats grouping by the settings' rules" "Total files: 4
Large${T}2${T}Large 2 (50%)
N/A${T}2${T}N/A 2 (50%)
Small${T}0${T}Small 0 (0%)" "$PAPYRA" library stats a.wlf --base grouping --settings rules.cfg
expect_output "stats colors" "Total files: 4
Unknown${T}2${T}Unknown 2 (50%)
256 colors${T}1${T}256 colors 1 (25%)
Truecolor${T}1${T}Truecolor 1 (25%)
2 colors${T}0${T}2 colors 0 (0%)
16 colors${T}0${T}16 colors 0 (0%)
Highcolor${T}0${T}Highcolor 0 (0%)" "$PAPYRA" library stats a.wlf --base colors
expect_error "stats with an unknown base" "$PAPYRA" library stats a.wlf --base size

finish
