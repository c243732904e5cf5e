# Sourced by the image tests that compile what quelmar-image writes: writes
# $work/box-logo.pbm, a 13x7 PBM whose rows stand in the text, and sets
# box_logo to its picture as the C file draws it (# lit, . dark).
box_logo_rows=(
    "1111111111111"
    "1000000000001"
    "1011000001101"
    "1000010000001"
    "1000111000101"
    "1000000000001"
    "1111111111111"
)
{
    echo "P1"
    echo "13 7"
    for row in "${box_logo_rows[@]}"; do echo "$row" | sed 's/./& /g'; done
} >"$work/box-logo.pbm"
box_logo=$(for row in "${box_logo_rows[@]}"; do echo "$row" | tr '10' '#.'; done)
