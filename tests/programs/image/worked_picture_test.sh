#!/usr/bin/env bash
# The Windows end-to-end test compares quelmar-image.exe with a committed
# file, tests/e2e/worked-picture.txt, in Windows' CR LF: this keeps that file
# what quelmar-image writes on Linux for the same PBM with --line-ends crlf,
# and the same with LF by default, so both platforms answer to one output.
#
# Usage: worked_picture_test.sh SOURCE_DIR QUELMAR_IMAGE
set -euo pipefail
source_dir=$1
image=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

printf 'P1\n8 4\n1 0 0 0 0 0 0 1\n0 1 0 0 0 0 1 0\n0 0 1 0 0 1 0 0\n0 0 0 1 1 0 0 0\n' \
    >"$work/图标.pbm"
(cd "$work" && "$image" --line-ends crlf 图标.pbm >picture.c && "$image" 图标.pbm >lf.c)
if ! cmp -s "$work/picture.c" "$source_dir/tests/e2e/worked-picture.txt"; then
    echo "quelmar-image no longer writes tests/e2e/worked-picture.txt for 图标.pbm:"
    diff "$source_dir/tests/e2e/worked-picture.txt" "$work/picture.c" || true
    exit 1
fi
if ! tr -d '\r' <"$work/picture.c" | cmp -s - "$work/lf.c"; then
    echo "quelmar-image's default line ends are not LF alone:"
    diff "$work/picture.c" "$work/lf.c" || true
    exit 1
fi
echo "quelmar-image writes tests/e2e/worked-picture.txt for 图标.pbm"
