#!/usr/bin/env bash
# The real program on a real X server: paste Chinese text into the input box,
# press Enter, double-click the output box, then read the X clipboard from
# another program and compare it byte for byte with the worked table.
# With QUELMAR_SCREENSHOT=FILE it also saves a picture of the window after the
# conversion (scripts/screenshot.sh).
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# xdotool matches window titles such as 提示 only in a UTF-8 locale.
export LC_ALL=C.UTF-8

for tool in xvfb-run xdotool xclip; do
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
pids=()
cleanup() {
    set +e
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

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

timeout 10 xclip -selection clipboard -o >"$work/clipboard"
if ! cmp "$here/worked-table.txt" "$work/clipboard"; then
    echo "The clipboard does not hold the table:"
    od -c "$work/clipboard" | head -n 20
    cat "$work/program.log"
    exit 1
fi
echo "The clipboard holds the exact table ($(wc -c <"$work/clipboard") bytes)."
