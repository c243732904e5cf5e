#!/usr/bin/env bash
# Takes the README's picture: the real program on a virtual X server after a
# conversion, written to docs/window.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --screenshot
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

QT_QPA_PLATFORM=xcb build/release/window/quelmar 2>"$work/program.log" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --name '^Varnolet$' | head -n 1)
xdotool windowfocus --sync "$window"
input='欢迎使用液晶显示模块，中文字码表！'
printf '%s' "$input" | xclip -selection clipboard -i
for _ in $(seq 50); do
    [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$input" ] && break
    sleep 0.1
done
xdotool key --clearmodifiers ctrl+v Return
# Let the status-bar clock tick once.
sleep 1.5
mkdir -p docs
xwd -id "$window" -silent | convert xwd:- -strip docs/window.png
echo "wrote docs/window.png"
