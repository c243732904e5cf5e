#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests in three trees: with
# warnings as errors; the console programs alone, where Qt cannot be found; and
# under AddressSanitizer and UndefinedBehaviorSanitizer. Then cross-builds the
# Windows program and runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

for preset in dev console asan; do
    echo "== $preset build =="
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

echo "== windows build =="
scripts/windows.sh
