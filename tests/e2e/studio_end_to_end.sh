#!/usr/bin/env bash
# The real quelmar-studio on a real X server, started as a file manager starts
# it with a picture: the window opens on the Pictures page, converts the
# picture, stays up and answers, and its picture is taken with ImageMagick's
# import into SCREENSHOT (the build's screenshots folder, or docs/studio.png
# for the README: scripts/screenshot.sh).
#
# With SOURCE_DIR it also checks that the README shows the committed
# docs/studio.png.
#
# Usage: studio_end_to_end.sh QUELMAR_STUDIO PICTURE SCREENSHOT [SOURCE_DIR]
set -euo pipefail
program=$(realpath "$1")
picture=$2
screenshot=$3
source_dir=${4:-}
# xdotool matches window titles in UTF-8 only in a UTF-8 locale; the window
# is in English, as the README shows it.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

for tool in xvfb-run xdotool import identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
# xvfb-run starts the X server, waits until it takes clients, and ends it.
if [ -z "${QUELMAR_ON_XVFB:-}" ]; then
    exec env QUELMAR_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" \
        bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    set +e
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -s "$work/program.log" ] && cat "$work/program.log"
    exit 1
}

# The picture under a Chinese name, as a user's files are named.
cp "$picture" "$work/标志.png"
# Its remembered state in the scratch folder: none from the user, none left.
(cd "$work" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb exec "$program" 标志.png) \
    2>"$work/program.log" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --name '^quelmar-studio$' | head -n 1) ||
    fail "no quelmar-studio window appeared"
xdotool windowfocus --sync "$window"
# The run is on a thread of its own; the display shows its result in well
# under this.
sleep 2
kill -0 "${pids[0]}" 2>/dev/null || fail "quelmar-studio ended by itself"
# A window that answers takes a new size and reports it.
xdotool windowsize --sync "$window" 1200 800
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1200 ] && [ "$HEIGHT" = 800 ] || fail "the window did not take its new size"
sleep 1

mkdir -p "$(dirname "$screenshot")"
import -window "$window" -strip "$screenshot"
size=$(identify -format '%wx%h' "$screenshot") || fail "$screenshot is no picture"
[ "$size" = 1200x800 ] || fail "the screenshot is $size, not the window's 1200x800"
[ "$(head -c 8 "$screenshot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "$screenshot is not a PNG"
# The display shows the converted picture on the default panel, an STN LCD:
# its ink 26302A and its background C6CFC0 stand nowhere else in the window.
# At zoom 4 the logo's 63x20 pixels cover thousands of each.
colours=$(convert "$screenshot" -format %c histogram:info:-)
for colour in 26302A C6CFC0; do
    count=$(awk -v colour="#$colour" '$3 == colour { sub(":", "", $1); print $1 }' <<<"$colours")
    [ "${count:-0}" -gt 1000 ] || fail "the display shows ${count:-no} pixels of the panel's #$colour"
done
# A picture that could not be read says so on the messages list, never on
# standard error; Qt's warnings would stand there.
grep -v 'XDG_RUNTIME_DIR' "$work/program.log" | grep -q . && fail "quelmar-studio warned"
kill -0 "${pids[0]}" 2>/dev/null || fail "quelmar-studio ended by itself"
if [ -n "$source_dir" ]; then
    grep -qF '](docs/studio.png)' "$source_dir/README.md" || fail "the README does not show docs/studio.png"
    grep -qF 'scripts/run.sh --studio' "$source_dir/README.md" ||
        fail "the README does not say how to open quelmar-studio"
    [ "$(head -c 8 "$source_dir/docs/studio.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "docs/studio.png is not a PNG"
fi
echo "quelmar-studio opened 标志.png; its window is in $screenshot"
