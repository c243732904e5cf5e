#!/usr/bin/env bash
# The Windows program as a user gets it, under Wine on a real X server:
# installed into a scratch folder by the same rules that make the zip, started
# with nothing on WINEPATH, and driven with real keys and clicks. What it puts
# on the Windows clipboard is read from the Windows side, byte for byte.
set -euo pipefail
build=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8 WINEDEBUG=-all
unset WINEPATH
: "${QUELMAR_WINE:?set QUELMAR_WINE to Wine (scripts/windows.sh does)}"
: "${QUELMAR_WINESERVER:?set QUELMAR_WINESERVER to the Wine server (scripts/windows.sh does)}"
wine=$QUELMAR_WINE

for tool in xvfb-run xdotool iconv xxd "$wine"; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
# xvfb-run starts the X server, waits until it takes clients, and ends it.
if [ -z "${QUELMAR_ON_XVFB:-}" ]; then
    exec env QUELMAR_ON_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
        bash "$0" "$@"
fi

work=$(mktemp -d)
program_pid=
# Runs to the end on every path, whatever has already ended, and keeps the
# script's own exit status.
cleanup() {
    set +e
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null
    fi
    "$QUELMAR_WINESERVER" -k 2>/dev/null
    "$QUELMAR_WINESERVER" -w 2>/dev/null
    wait 2>/dev/null
    # The tests after this one find the server as scripts/windows.sh left it.
    if [ -n "${QUELMAR_WINESERVER_KEPT:-}" ]; then
        env -u DISPLAY "$here/../../cmake/wine-server.sh"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -s "$work/program.log" ] && cat "$work/program.log"
    exit 1
}

cmake --install "$build" --prefix "$work/Quelmar" >/dev/null
program=$work/Quelmar/quelmar.exe

# A Wine server started by a test without a display would keep this one from
# showing windows; the test runs alone, so it starts afresh.
"$QUELMAR_WINESERVER" -k 2>/dev/null || true
"$QUELMAR_WINESERVER" -w

probe() { "$wine" "$probe" "$@"; }
utf16_hex() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | xxd -p | tr -d '\n' | tr a-f A-F; }
clipboard_text() { probe clipboard | xxd -r -p | iconv -f UTF-16BE -t UTF-8; }

started=$(date +%s%N)
"$wine" "$program" >"$work/program.log" 2>&1 &
program_pid=$!
frame=$(probe window Varnolet 60) || fail "the window Varnolet did not appear"
echo "window shown $((($(date +%s%N) - started) / 1000000)) ms after start, Wine server cold"
[ "$frame" = "caption=$(utf16_hex Varnolet) minimize=0 maximize=0 sizing=0 sysmenu=1" ] ||
    fail "main window: $frame (wanted a fixed frame with only the system menu)"
window=$(xdotool search --name '^Varnolet$' | head -n 1)
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Paste into Text1 and press Enter.
input='欢迎使用液晶显示模块测试'
probe set-clipboard "$(utf16_hex "$input")" || fail "could not put the input on the clipboard"
xdotool key --clearmodifiers ctrl+v Return

# Double-click Text2: the whole table goes to the clipboard and 提示 says so.
xdotool mousemove $((X + 104 + 80)) $((Y + 192 + 40)) click --repeat 2 --delay 60 1
probe window 提示 20 >/dev/null || fail "no 提示 notice after the double-click"
clipboard_text >"$work/clipboard"
cmp "$here/worked-table.txt" "$work/clipboard" ||
    fail "the clipboard does not hold the exact table: $(od -c "$work/clipboard" | head -n 12)"
xdotool key Return
probe closed 提示 10 || fail "Enter did not dismiss the 提示 notice"

# Ctrl+C copies just the selection: the first line, dragged over with the mouse
# after a click that gives the window back its focus (and clears the
# selection), more than a double-click's time before the drag.
xdotool mousemove $((X + 104 + 30)) $((Y + 192 + 100)) click 1
sleep 0.7
line=$((Y + 192 + 10))
xdotool mousemove $((X + 104 + 8)) $line mousedown 1 \
    mousemove $((X + 104 + 200)) $line mousemove $((X + 104 + 420)) $line mouseup 1
xdotool key ctrl+c
selection=
for _ in $(seq 30); do
    selection=$(clipboard_text)
    [ "$selection" = 'unsigned short table[] = {' ] && break
    sleep 0.1
done
[ "$selection" = 'unsigned short table[] = {' ] || fail "Ctrl+C put '$selection' on the clipboard"

# A refused character: click Text1 (selects all), type over it, Enter.
xdotool mousemove $((X + 104 + 80)) $((Y + 8 + 40)) click 1
xdotool type A
xdotool key Return
probe window 错误 20 >/dev/null || fail "no 错误 notice for a refused character"
xdotool key Return
probe closed 错误 10 || fail "Enter did not dismiss the 错误 notice"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
echo "The Windows clipboard held the exact CR LF table ($(wc -c <"$work/clipboard") bytes) and the selection."

# quelmar-studio.exe from the same folder, as Explorer starts it on a picture
# with a Chinese name: its window appears and it keeps running. (The studio's
# own tests check the bytes it makes from such a picture under Wine.)
cp "$here/../programs/firmware/logo.png" "$work/标志.png"
"$wine" "$work/Quelmar/quelmar-studio.exe" "Z:${work//\//\\}\\标志.png" >"$work/studio.log" 2>&1 &
studio_pid=$!
probe window quelmar-studio 60 >/dev/null || fail "the window quelmar-studio did not appear"
sleep 2
kill -0 "$studio_pid" 2>/dev/null || fail "quelmar-studio.exe ended: $(cat "$work/studio.log")"
kill "$studio_pid" 2>/dev/null || true
echo "quelmar-studio.exe opened 标志.png and stayed up."
