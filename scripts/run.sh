#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window; with
# --studio, opens quelmar-studio instead, on the pictures named after it.
set -euo pipefail
program=window/quelmar
if [ "${1:-}" = --studio ]; then
    program=studio/quelmar-studio
    shift
    # Named from where the script was started, before it changes folder.
    pictures=()
    for picture in "$@"; do
        pictures+=("$(realpath "$picture")")
    done
    set -- "${pictures[@]}"
fi
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset release
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/release/$program, but there is no display to open it on:" >&2
    echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop session," >&2
    echo "or under a virtual X server: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
exec "build/release/$program" "$@"
