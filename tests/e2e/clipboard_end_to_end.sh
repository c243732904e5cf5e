#!/usr/bin/env bash
# The real program on a real X server: paste Chinese text into the input box,
# press Enter, double-click the output box, then read the X clipboard from
# another program and compare it byte for byte with the expected table.
# With QUELMAR_SCREENSHOT=FILE it also saves a picture of the window after the
# conversion (scripts/screenshot.sh).
set -euo pipefail
program=$1
# xdotool matches window titles such as 提示 only in a UTF-8 locale.
export LC_ALL=C.UTF-8

for tool in Xvfb xdotool xclip; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb

QT_QPA_PLATFORM=xcb "$program" 2>"$work/program.log" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --name '^Varnolet$' | head -n 1)
xdotool windowfocus --sync "$window"

input='欢迎使用液晶显示模块测试'
printf '%s' "$input" | xclip -selection clipboard -i
for _ in $(seq 50); do
    [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$input" ] && break
    sleep 0.1
done
# X delivers these in order, and the program handles them one at a time.
xdotool key --clearmodifiers ctrl+v
xdotool key Return
if [ -n "${QUELMAR_SCREENSHOT:-}" ]; then
    sleep 1.5 # the status-bar clock ticks once
    xwd -id "$window" -silent | convert xwd:- -strip "$QUELMAR_SCREENSHOT"
fi

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 104 + 80)) $((Y + 192 + 40))
xdotool click --repeat 2 --delay 60 1
if ! timeout 10 xdotool search --sync --name '^提示$' >/dev/null; then
    echo "No copy notice appeared; windows open:"
    xdotool search --name '.' getwindowname %@ 2>/dev/null || true
    exit 1
fi

printf 'unsigned short table[] = {\r\n%s    //%s\r\n%s    //%s\r\n' \
    '0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,' \
    '欢迎使用液晶显示模块' '0xB2E2,0xCAD4,0};' '测试' >"$work/expected"
timeout 10 xclip -selection clipboard -o >"$work/clipboard"

if ! cmp "$work/expected" "$work/clipboard"; then
    echo "The clipboard does not hold the table:"
    od -c "$work/clipboard" | head -n 20
    cat "$work/program.log"
    exit 1
fi
echo "The clipboard holds the exact table ($(wc -c <"$work/clipboard") bytes)."
