# shellcheck shell=bash
# Sourced by the scripts that build a dependency for Windows from Debian's
# source: source_package PACKAGE VERSION FOLDER LOGS fetches that source
# package into FOLDER and prints the folder it unpacked; apt's output goes to
# LOGS, which outlives FOLDER. The caller defines fail().
#
# apt-get source needs deb-src entries, so it gets a private apt configuration
# in FOLDER/apt: the machine's own deb entries (same URIs, suites, components
# and keys) with their type changed, in apt's own two formats, with their own
# lists and cache. Nothing under /etc or /var/lib/apt changes.
source_package() {
    local package=$1 version=$2 folder=$3 logs=$4
    local apt_dir=$folder/apt list sources
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        if [ -f "$list" ]; then
            sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
        fi
    done >"$apt_dir/sources.list.d/derived.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$sources"
    done >"$apt_dir/sources.list.d/derived.sources"
    [ -s "$apt_dir/sources.list.d/derived.list" ] || [ -s "$apt_dir/sources.list.d/derived.sources" ] ||
        fail "the machine's apt sources have no deb entries to derive deb-src entries from"
    local apt_private=(
        -o "Dir::Etc::SourceList=$apt_dir/sources.list.d/derived.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=root"
    )
    mkdir -p "$logs"
    apt-get "${apt_private[@]}" update -q >"$logs/update.log" 2>&1 ||
        fail "apt-get update of the derived deb-src entries failed (see $logs/update.log)"
    (cd "$folder" && apt-get "${apt_private[@]}" source -q "$package=$version") >"$logs/source.log" 2>&1 ||
        fail "apt-get source $package=$version failed (see $logs/source.log)"
    local unpacked
    unpacked=$(find "$folder" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
    [ -n "$unpacked" ] || fail "apt-get source left no $package folder in $folder"
    echo "$unpacked"
}
