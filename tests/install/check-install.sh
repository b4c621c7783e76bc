#!/usr/bin/env bash
# Installs the suite into a temporary DESTDIR and checks the installed copy as
# a user meets it: the layout, the installed papyra, and the installed traytool
# started once (run under tests/x11/with-xvfb.sh).
# Usage: check-install.sh BUILD_DIR WORK_DIR
set -u
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
root=$work/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

for program in hubmain traytool pixtool papyra; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not installed"
done
for file in Tips.cfg help/index.htm wallpapers/Dawn.jpg icons/flickset.svg; do
    [ -f "$root/usr/share/papyra/$file" ] || fail "usr/share/papyra/$file is not installed"
done

# Menu entries, icons and the manual page, as a desktop and man find them.
applications=$root/usr/share/applications
for pair in org.example.papyra.Papyra=papyra org.example.papyra.Pixmend=pixmend; do
    entry=${pair%=*}
    icon=${pair#*=}
    desktop-file-validate "$applications/$entry.desktop" || fail "$entry.desktop does not validate"
    grep -q "^Icon=$icon$" "$applications/$entry.desktop" || fail "$entry.desktop names another icon"
    for size in scalable/apps/$icon.svg 16x16/apps/$icon.png 48x48/apps/$icon.png \
        256x256/apps/$icon.png; do
        [ -s "$root/usr/share/icons/hicolor/$size" ] || fail "icon hicolor/$size is missing"
    done
done
grep -q "^MimeType=.*image/jpeg" "$applications/org.example.papyra.Pixmend.desktop" ||
    fail "the Pixmend entry does not offer to open JPEG images"
page=$(zcat "$root/usr/share/man/man1/papyra.1.gz" 2>/dev/null)
grep -q "^\.TH PAPYRA 1" <<<"$page" || fail "the papyra manual page is missing or has no title"
grep -q "wallpaper set IMAGE" <<<"$page" || fail "the manual page lacks the help text"

# The AppStream metadata, checked offline (the screenshot is on the web site)
# and with the tree it describes. Errors and warnings fail; notes do not.
metainfo=$root/usr/share/metainfo/org.example.papyra.Papyra.metainfo.xml
if [ -s "$metainfo" ]; then
    appstreamcli validate --no-net --no-color --explain "$metainfo" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "the AppStream metadata does not validate"; }
    appstreamcli validate-tree --no-net --no-color "$root" >"$work/appstream-tree.log" 2>&1 ||
        { cat "$work/appstream-tree.log" >&2; fail "the installed tree's AppStream metadata does not validate"; }
else
    fail "the AppStream metadata is not installed"
fi

# The installed command-line tool runs from the installed tree.
help=$("$root/usr/bin/papyra" --help 2>&1) || fail "installed papyra --help failed"
grep -q "papyra" <<<"$help" || fail "installed papyra --help printed no usage: $help"

# The installed tray agent starts with a fresh home: it seeds the XDG data
# folder with the installed sample wallpapers and keeps running until it is
# told to end. Nothing is written into the installed program folder.
# Its own runtime folder keeps its single-instance claim apart from any other
# agent of this user (another test, a desktop session).
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$root/usr/bin/traytool" >"$work/traytool.log" 2>&1 &
agent=$!
library=$home/data/papyra/libfile.wlf
for _ in $(seq 100); do
    [ -s "$library" ] && break
    kill -0 "$agent" 2>/dev/null || break
    sleep 0.2
done
sleep 1
if kill -0 "$agent" 2>/dev/null; then
    kill -TERM "$agent"
    wait "$agent" || fail "installed traytool did not end cleanly on SIGTERM"
else
    wait "$agent"
    fail "installed traytool ended by itself ($?): $(cat "$work/traytool.log")"
fi
[ -s "$library" ] || fail "installed traytool did not seed $library"
grep -q "$root/usr/share/papyra/wallpapers/Dawn.jpg" "$library" 2>/dev/null ||
    fail "the seeded library does not list the installed sample wallpapers"
extra=$(find "$root/usr/bin" -type f ! -name hubmain ! -name traytool ! -name pixtool ! -name papyra)
[ -z "$extra" ] || fail "files written into the installed program folder: $extra"

[ "$failures" -eq 0 ] || exit 1
rm -rf "$work"
echo "installed copy checked"
