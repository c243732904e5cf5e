#!/usr/bin/env bash
# Takes the README's pictures: docs/window.png, the real program on a virtual
# X server after a conversion, as the end-to-end clipboard test drives it;
# docs/studio.png, quelmar-studio on the firmware-like project's logo, as its
# end-to-end test starts it; and
# docs/font-preview.png and docs/image-preview.png, the firmware-like project's
# strings and pictures as the test that builds it previews them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --screenshot
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
mkdir -p docs
QUELMAR_SCREENSHOT=$PWD/docs/window.png bash tests/e2e/clipboard_end_to_end.sh build/release/window/quelmar
echo "wrote docs/window.png"
bash tests/e2e/studio_end_to_end.sh build/release/studio/quelmar-studio \
    tests/programs/firmware/logo.png "$PWD/docs/studio.png"
echo "wrote docs/studio.png"
bash tests/programs/firmware_build_test.sh "$PWD" "$PWD/build/release/programs/quelmar-table" "$PWD/docs"
echo "wrote docs/font-preview.png and docs/image-preview.png"
