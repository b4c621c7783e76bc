#!/usr/bin/env bash
# Black-box tests of "papyra settings".
source "$(dirname "$0")/common.sh"
T=$'\t'

defaults="ChangerMode=2
IntervalSeconds=600
Sequence=0
SeparateSmallLarge=1
StretchIfProportional=0
AllManner=0
LargeManner=2
SmallManner=1
MinWidth=640
MinHeight=480
BothDimensions=1
FontName=Tahoma
FontStyle=0
FontColor=16777215
FontCharset=0
FontSize=14
Position=2
DateStyle=0
DayStyle=2
FilenameWithPath=0
NoInscriptionWhenTiled=1
FilenameWithExtension=0
Margin=20
LineSpacing=10
Lines0=
Lines1=
Lines2=
Lines3=
Lines4=
Lines5=
Lines6=
Lines7=
Lines8=
Lines9=
HotkeyChange=32835
HotkeyHideIcons=32840
HotkeyPrevious=32834
HideIconsOnStartup=0
TransparentIconsOnStartup=0
LaunchTrayAgentOnStartup=1
AllowPreview=1
StretchPreview=0
KeepPreviewAspect=1
TipIndex=-1
ShowTipsOnStartup=1
ShowGridlines=1
RecycleOnDelete=1
MenuShadow=0
MenuAnimation=0"

expect_output "help lists the verbs" "2" \
  bash -c "'$PAPYRA' --help | grep -cE '^  (settings|library) show'"

"$PAPYRA" settings defaults Data.cfg || fail "defaults"
[ "$(stat -c %s Data.cfg)" -eq 648 ] || fail "defaults: record is not 648 bytes"
expect_output "defaults: first bytes" "02 00 00 00 58 02 00 00 00" \
  bash -c "head -c 9 Data.cfg | od -An -tx1 | xargs"
expect_output "show defaults" "$defaults" "$PAPYRA" settings show Data.cfg

# Assignments on a missing file start from the defaults.
"$PAPYRA" settings set New.cfg MinWidth=800 FontName=Arial "Lines3=a=b c" AllowPreview=0 \
  TipIndex=-7 FontColor=4294967295 HotkeyChange=0 HotkeyPrevious=0 || fail "set on a missing file"
expected=$(echo "$defaults" | sed -e 's/^MinWidth=.*/MinWidth=800/' -e 's/^FontName=.*/FontName=Arial/' \
  -e 's/^Lines3=.*/Lines3=a=b c/' -e 's/^AllowPreview=.*/AllowPreview=0/' \
  -e 's/^TipIndex=.*/TipIndex=-7/' -e 's/^FontColor=.*/FontColor=4294967295/' \
  -e 's/^HotkeyChange=.*/HotkeyChange=0/' -e 's/^HotkeyPrevious=.*/HotkeyPrevious=0/')
expect_output "show after set" "$expected" "$PAPYRA" settings show New.cfg

# Refused assignments write nothing, even when other assignments are good.
cp New.cfg Before.cfg
for bad in Bogus=1 ChangerMode=256 ChangerMode=-1 AllowPreview=2 IntervalSeconds=abc \
  IntervalSeconds=2147483648 HotkeyChange=65536 "MinWidth= 5" MinWidth= NoEquals \
  FontName=$(printf 'x%.0s' {1..51}); do
  expect_error "set $bad" "$PAPYRA" settings set New.cfg MinWidth=1 "$bad"
  expect_same "set $bad leaves the file" New.cfg Before.cfg
done
"$PAPYRA" settings set New.cfg "FontName=$(printf 'x%.0s' {1..50})" || fail "50-byte name"

# Files that cannot be loaded.
head -c 647 Data.cfg > Short.cfg
expect_error "show short file" "$PAPYRA" settings show Short.cfg
expect_error "show missing file" "$PAPYRA" settings show Missing.cfg
expect_error "set on a short file" "$PAPYRA" settings set Short.cfg MinWidth=1
[ "$(stat -c %s Short.cfg)" -eq 647 ] || fail "set on a short file rewrote it"
{ cat Data.cfg; head -c 52 /dev/urandom; } > Long.cfg
expect_output "show long file" "$defaults" "$PAPYRA" settings show Long.cfg
expect_error "defaults into a missing folder" "$PAPYRA" settings defaults no/such/Data.cfg
expect_error "unknown sub-command" "$PAPYRA" settings frobnicate Data.cfg
expect_error "show without a file" "$PAPYRA" settings show

# A device node or a FIFO in the file's place, or behind a link of its name, is
# refused with an error and stays what it was (no temporary file is left).
mkdir nodes
mkfifo nodes/fifo
ln -s nodes/fifo LinkToFifo.cfg
targets="nodes/fifo LinkToFifo.cfg"
if mknod nodes/char c 1 3 2>/dev/null; then
  ln -s nodes/char LinkToDevice.cfg
  targets="$targets nodes/char LinkToDevice.cfg"
else
  echo "SKIP: mknod not permitted; the device cases do not run"
fi
for target in $targets; do
  expect_error "defaults into $target" timeout 10 "$PAPYRA" settings defaults "$target"
done
[ -p nodes/fifo ] || fail "defaults replaced the FIFO"
[ ! -e nodes/char ] || [ -c nodes/char ] || fail "defaults replaced the device node"
[ -L LinkToFifo.cfg ] || fail "defaults replaced the link"
[ -z "$(ls -A nodes | grep '^\.')" ] || fail "a refused write left a temporary file"

# A line break or tab in a value prints escaped, one "Name=value" line each.
"$PAPYRA" settings defaults Ctrl.cfg || fail "defaults for control characters"
"$PAPYRA" settings set Ctrl.cfg "Lines0=one
Tahoma=two" "Lines1=a${T}b\\c" || fail "set values with control characters"
expect_output "show escapes control characters" 'Lines0=one\nTahoma=two
Lines1=a\tb\\c' bash -c "'$PAPYRA' settings show Ctrl.cfg | grep -A1 '^Lines0='"
expect_output "show prints one line per field" "$("$PAPYRA" settings show Data.cfg | wc -l)" \
  bash -c "'$PAPYRA' settings show Ctrl.cfg | wc -l"
expect_output "help says how values are escaped" "1" \
  bash -c "'$PAPYRA' --help | grep -c 'backslash'"

finish
