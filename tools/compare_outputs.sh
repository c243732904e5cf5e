#!/usr/bin/env bash
# Runs the console programs of two builds on one battery of command lines and
# says which runs differ: exit status, standard output, messages or a file
# written. For a change that must keep every output as it was.
#   tools/compare_outputs.sh OLD_PROGRAMS_DIR NEW_PROGRAMS_DIR
# Each DIR holds quelmar-table, quelmar-font and quelmar-image (build/*/programs).
set -euo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

fonts=/usr/share/fonts
unifont=$(ls /usr/share/fonts/opentype/unifont/unifont.otf $fonts/truetype/unifont/unifont_sample.ttf 2>/dev/null | head -n 1 || true)
misc=$fonts/X11/misc/7x14.pcf.gz
wqy=$fonts/truetype/wqy/wqy-zenhei.ttc
logo=$here/tests/programs/firmware/logo.png
battery=$here/tests/programs/firmware/battery.png

# One case a line: NAME|PROGRAM|ARGUMENTS (split on spaces)|STANDARD INPUT
# The files a case writes go in its own folder, named out.*.
cases=$(cat <<CASES
table-text|quelmar-table||欢迎使用液晶显示模块测试
table-empty|quelmar-table||
table-refused|quelmar-table||ABC中文
table-ascii|quelmar-table|--ascii|Hello 中文 1.2
table-bytes|quelmar-table|--bytes -n lcd|中文显示
table-unique|quelmar-table|--unique|显示显示中文中
table-gbk|quelmar-table|--encoding gbk|中文显示运
table-gb2312|quelmar-table|--gb2312|喆堃
table-header|quelmar-table|-o out.c --header out.h --prefix const --include config.h|欢迎
table-strings|quelmar-table|--strings -o out.c --header lcd_strings.h|title=欢迎使用\nok=确定\n\n# x\nback = 返回
table-strings-bad|quelmar-table|--strings|title=欢迎\n1x=确定\nint=返回\nmain=中\nok\nok=中
table-main|quelmar-table|-n main|中
table-guard|quelmar-table|-n OUT_H --header out.h|中
table-static-header|quelmar-table|--prefix static --header out.h|中
table-bad-option|quelmar-table|--bogus|中
table-bad-from|quelmar-table|--from latin1|中
table-from-gbk|quelmar-table|--from GBK|\xd6\xd0\xce\xc4
table-bad-utf8|quelmar-table||\xff\xfe\xfd中
table-lines|quelmar-table||中\r\n文\n显\r示
table-nul|quelmar-table||中\x00文
table-help|quelmar-table|--help|
table-version|quelmar-table|--version|
table-same|quelmar-table|in.txt -o in.txt|
table-ten|quelmar-table||一二三四五六七八九十
table-decode|quelmar-table|--decode|unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //中文\n
table-decode-bytes|quelmar-table|--decode --bytes|unsigned char s[] = {0xD6,0xD0,0x20,0};\nunsigned char t[] = {0xD6,0x7F,0};
table-check|quelmar-table|--check|unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //中午\n
font-text|quelmar-font|--font $misc --size 14 --ascii|Hello
font-wqy|quelmar-font|--font $wqy --size 16|中文显示
font-wqy-crop|quelmar-font|--font $wqy --size 12 --cell 10x10 --crop|中文显示
font-wqy-misfit|quelmar-font|--font $wqy --size 12 --cell 8x8|中文
font-half|quelmar-font|--font $wqy --size 16 --ascii --half-font $misc --half-cell 7x14|A中B
font-records|quelmar-font|--font $wqy --size 16 --form records -n GB16 --record-type typFNT_GB16 --no-typedef -o out.c --header out.h|中文
font-records-main|quelmar-font|--font $wqy --size 16 --form records -n main|中
font-columns|quelmar-font|--font $wqy --size 16 --scan columns --bit-order msb --invert|中
font-pages|quelmar-font|--font $wqy --size 16 --scan pages --no-pictures|中
font-preview|quelmar-font|--font $wqy --size 16 --preview out.png --max-width 64 --strings|title=中文显示\nok=确定
font-too-wide|quelmar-font|--font $wqy --size 16 --max-width 20 --strings|title=中文显示
font-max-bytes|quelmar-font|--font $wqy --size 16 --max-bytes 10|中文
font-missing|quelmar-font|--font $misc --size 14|中
font-no-font|quelmar-font|--font nothing.ttf --size 16|中
font-binary-no-all|quelmar-font|--font $wqy --size 16 --binary out.bin|中
font-all|quelmar-font|--font $wqy --size 12 --all-gb2312 --binary out.bin --missing blank -o out.c|
font-all-stdout|quelmar-font|--font $wqy --size 12 --all-gb2312 --binary out.bin --missing blank|
font-bad-form|quelmar-font|--font $wqy --size 16 --form list|中
font-bad-cell|quelmar-font|--font $wqy --size 16 --cell 8|中
font-record-needs|quelmar-font|--font $wqy --size 16 --record-type x|中
font-gbk|quelmar-font|--font $wqy --size 16 --encoding gbk --header out.h -o out.c|中文
font-help|quelmar-font|--help|
font-empty|quelmar-font|--font $wqy --size 16|
font-outline|quelmar-font|--font $fonts/truetype/dejavu/DejaVuSans.ttf --size 16 --ascii|Ab
image-logo|quelmar-image|$logo|
image-two|quelmar-image|$logo $battery -o out.c --header out.h --prefix const|
image-pages|quelmar-image|$logo --scan pages --invert --preview out.png|
image-size|quelmar-image|$logo --size 32x16 --resize fill --filter nearest --dither floyd-steinberg|
image-crop|quelmar-image|$logo --crop 0,0,8,8 --rotate 90 --flip h|
image-crop-out|quelmar-image|$logo --crop 0,0,9999,8|
image-rgb565|quelmar-image|$battery --format rgb565 --swap-bytes --bgr|
image-rgb565-bytes|quelmar-image|$battery --format rgb565 --bytes --binary out.bin -o out.c|
image-binary-stdout|quelmar-image|$battery --binary out.bin|
image-gray4|quelmar-image|$battery --format gray4 --bit-order lsb|
image-gray4-scan|quelmar-image|$battery --format gray4 --scan rows|
image-gray4-scan-cols|quelmar-image|$battery --format gray4 --scan columns|
image-threshold-auto|quelmar-image|$logo --threshold auto --mask --background black|
image-threshold-rgb|quelmar-image|$logo --threshold 100 --format rgb888|
image-mask-rgb|quelmar-image|$logo --mask --format rgb565|
image-max-width|quelmar-image|$logo --max-width 8|
image-max-height|quelmar-image|$logo --max-height 8|
image-max-bytes|quelmar-image|$logo $battery --max-bytes 100|
image-name|quelmar-image|$logo -n emblem|
image-name-two|quelmar-image|$logo $battery -n emblem|
image-main|quelmar-image|$logo -n main|
image-none|quelmar-image||
image-not-picture|quelmar-image|$here/README.md|
image-missing|quelmar-image|nothing.png|
image-dither-bad|quelmar-image|$logo --format rgb565 --dither atkinson|
image-frames-bad|quelmar-image|$logo --frames 2-3|
image-size-bad|quelmar-image|$logo --size 0x4|
image-resize-no-size|quelmar-image|$logo --resize fill|
image-help|quelmar-image|--help|
image-list|quelmar-image|--list list.txt -o out.c|
image-list-dup|quelmar-image|--list dup.txt|
image-list-self|quelmar-image|--list self.txt -o pic.png|
image-stdin-preview|quelmar-image|$logo --preview -|
CASES
)

run_all() {
    local bin=$1 results=$2
    mkdir -p "$results"
    while IFS='|' read -r name program arguments input; do
        [ -n "$name" ] || continue
        local folder=$results/$name
        mkdir -p "$folder"
        (
            cd "$folder"
            printf '中文\n' >in.txt
            cp "$logo" pic.png
            printf 'logo=%s\nbattery=%s\n' "$logo" "$battery" >list.txt
            printf 'a_b=%s\na=%s\n' "$logo" "$battery" >dup.txt
            printf 'me=pic.png\n' >self.txt
            # shellcheck disable=SC2086
            printf "$input" | "$bin/$program" $arguments >stdout 2>stderr && echo 0 >status || echo $? >status
            rm -f in.txt pic.png list.txt dup.txt self.txt
        )
    done <<<"$cases"
}

run_all "$old" "$work/old"
run_all "$new" "$work/new"
if diff -r "$work/old" "$work/new" >"$work/diff"; then
    echo "every run the same: $(echo "$cases" | grep -c '|') runs"
else
    cat "$work/diff"
    echo "runs that differ:" $(diff -rq "$work/old" "$work/new" | awk '{print $2}' | xargs -n1 dirname | xargs -n1 basename | sort -u)
    exit 1
fi
